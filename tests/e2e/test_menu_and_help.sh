#!/usr/bin/env bash
# F9, "c" (Commands) and "s" (Swap Panels) swap the panels; F1 shows the
# help window with the main screen's page, Esc closes it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

left=$E2E_WORK/left
right=$E2E_WORK/right
mkdir -p "$left" "$right"
: >"$left/from-left.txt"

e2e_start_qv -l "$left" -r "$right"
e2e_wait_row 2 "from-left.txt"

e2e_key F9
e2e_wait_row 0 "Left    Files    Commands    Options    Right"
e2e_type c
e2e_wait_screen "Swap Panels          Ctrl-U"
e2e_type s
in_right_panel() { local row; row=$(e2e_row 2); [ "${row:41:13}" = "from-left.txt" ]; }
e2e_wait_until "the file to move to the right panel" in_right_panel

e2e_key F1
e2e_wait_screen " Help "
e2e_wait_screen "The main screen"
e2e_wait_screen " Esc to Exit "
e2e_key Escape
help_closed() { ! grep -q 'Esc to Exit' "$E2E_DUMP"; }
e2e_wait_until "the help window to close" help_closed

e2e_key F10
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
