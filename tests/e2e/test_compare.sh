#!/usr/bin/env bash
# Ctrl-K with the default criteria (tag the newer file, tag unmatched
# files) tags exactly the files that differ, in both panels: the status
# lines count them by their distinct sizes.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

left=$E2E_WORK/left
right=$E2E_WORK/right
mkdir -p "$left/sub" "$right/sub"
printf 'aaa' >"$left/newer_here"       # 3 bytes
printf 'aaaaaaa' >"$right/newer_here"  # 7 bytes, older
printf 'bbbbbbbbbbbbb' >"$left/newer_there"
printf 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' >"$right/newer_there"  # 30 bytes, newer
printf 'same' >"$left/same"
printf 'same' >"$right/same"
printf 'lllll' >"$left/only_left"                # 5 bytes
printf 'rrrrrrrrrrrrrrrrrrrr' >"$right/only_right" # 20 bytes
touch -d '2020-01-01 00:00:00' "$right/newer_here" "$left/newer_there" "$left/same" "$right/same"
touch -d '2021-01-01 00:00:00' "$left/newer_here" "$right/newer_there"

status_half() {
  local row
  row=$(e2e_row $(($(e2e_rows) - 4)))
  if [ "$1" = left ]; then echo "${row:0:40}"; else echo "${row:40:40}"; fi
}
status_says() { [[ "$(status_half "$1")" == *"$2"* ]]; }

e2e_start_qv -l "$left" -r "$right"
e2e_wait_screen "only_left"
e2e_key ctrl+k
e2e_wait_screen "Directory Compare"
e2e_key Return
e2e_wait_until "the left panel to count its tags" status_says left " 8 bytes in 2 selected files"
status_says right " 50 bytes in 2 selected files" || e2e_fail "right status: $(status_half right)"

e2e_close_window
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
