#!/usr/bin/env bash
# qv started on two prepared directories shows both panels: each listing in
# the Full style with "..", directories before files and the size, date
# and time columns; the left panel's title is highlighted as current;
# Ctrl-F6 sorts the current panel by size, largest first; the prompt and the
# window title follow the current panel, also after Tab.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

left=$E2E_WORK/left
right=$E2E_WORK/right
mkdir -p "$left/subdir" "$right"
head -c 10 /dev/zero >"$left/alpha.txt"
head -c 99999 /dev/zero >"$left/zeta.bin"
: >"$right/only.log"
touch -d '2024-03-07 13:00:00' "$left/alpha.txt" "$left/zeta.bin" "$right/only.log"

cells() { local row; row=$(e2e_row "$1"); echo "${row:$2:$3}"; }

e2e_start_qv -l "$left" -r "$right"
e2e_wait_row 2 "subdir       │►SUBDIR◄│"
e2e_expect "left row 1" "$(cells 1 0 24)" "║..           │►UP-DIR◄│"
e2e_expect "left row 3" "$(cells 3 0 40)" "║alpha.txt    │      10│03/07/24│ 1:00p║"
e2e_expect "left row 4" "$(cells 4 0 40)" "║zeta.bin     │   99999│03/07/24│ 1:00p║"
e2e_expect "right row 2" "$(cells 2 40 40)" "║only.log     │       0│03/07/24│ 1:00p║"
e2e_row_contains 0 " $left " || e2e_fail "left title: $(e2e_row 0)"
e2e_row_contains 0 " $right " || e2e_fail "right title: $(e2e_row 0)"
# The current panel's title in the Highlight colour, the other's in Panel.
title_attr() {
  local row attrs prefix
  row=$(e2e_row 0)
  attrs=$(e2e_attr_row 0)
  prefix=${row%%" $1 "*}
  echo "${attrs:$((${#prefix} * 2)):2}"
}
e2e_expect "current title colour" "$(title_attr "$left")" "30"
e2e_expect "other title colour" "$(title_attr "$right")" "1b"
e2e_expect "separator joins" "$(cells 20 0 1)$(cells 20 14 1)$(cells 20 23 1)$(cells 20 32 1)$(cells 20 39 1)" "╟┴┴┴╢"

title_is() { [ "$(xdotool getwindowname "$E2E_WINDOW")" = "$1" ]; }
e2e_wait_row_starts 23 "$left>"
e2e_wait_until "the title to name the left directory" title_is "QV/L: $left"

e2e_key ctrl+F6
e2e_wait_row 3 "zeta.bin"
e2e_expect "after sorting by size" "$(cells 4 1 9)" "alpha.txt"

e2e_key Tab
e2e_wait_row_starts 23 "$right>"
e2e_wait_until "the title to follow to the right panel" title_is "QV/L: $right"

e2e_close_window
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
