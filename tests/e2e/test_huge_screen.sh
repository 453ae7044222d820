#!/usr/bin/env bash
# Lines=100000 and Columns=100000 in the ini file: the window opens no
# larger than the X screen, and the screen holds as many cells as fit.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Should the window ever ask for its 4 GB back buffer again, the X server
# refuses it instead of taking the machine's memory.
prlimit --pid "$E2E_XVFB_PID" --as=$((1024 * 1024 * 1024)) || e2e_fail "cannot limit Xvfb's memory"

mkdir -m 700 "$E2E_HOME/.qvl"
printf 'Lines=100000\nColumns=100000\nConfirmations=8\n' >"$E2E_HOME/.qvl/qv.ini"
e2e_start_qv
e2e_wait_screen "$E2E_WORK>"

read -r _ cols rows <<<"$(e2e_size)"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
[ "$WIDTH" -le 1280 ] && [ "$HEIGHT" -le 1024 ] || e2e_fail "window of ${WIDTH}x${HEIGHT} on a 1280x1024 screen"
# The screen is as large as the window allows: one more column or row of
# the same cells would not fit.
cell_width=$((WIDTH / cols))
cell_height=$((HEIGHT / rows))
[ "$cols" -gt 80 ] && [ "$rows" -gt 25 ] || e2e_fail "screen of $cols x $rows cells"
[ $((WIDTH % cols)) -eq 0 ] && [ $((HEIGHT % rows)) -eq 0 ] || e2e_fail "window ${WIDTH}x${HEIGHT} for $cols x $rows cells"
[ $(((cols + 1) * cell_width)) -gt 1280 ] && [ $(((rows + 1) * cell_height)) -gt 1024 ] ||
  e2e_fail "$cols x $rows cells of ${cell_width}x${cell_height} leave room on a 1280x1024 screen"
e2e_expect "rows of text in the dump" "$(($(wc -l <"$E2E_DUMP") - 2))" "$((2 * rows))"
e2e_wait_row $((rows - 1)) "10Quit"

e2e_key F10
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
