#!/usr/bin/env bash
# F3 on a file shows its first lines in the viewer, End its last, and F10
# and Esc go back to the panels; qv -v shows the file alone and ends with it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/dir"
for i in $(seq 1 200); do echo "line number $i"; done >"$E2E_WORK/dir/lines.txt"
e2e_start_qv -l "$E2E_WORK/dir" -r "$E2E_WORK"

e2e_wait_screen "lines.txt"
e2e_key Down F3
e2e_wait_row 0 "View: $E2E_WORK/dir/lines.txt"
e2e_wait_row 1 "line number 1"
e2e_wait_row 23 "line number 23"
e2e_key End
e2e_wait_row 23 "line number 200"
e2e_wait_row 0 "100.00%"
e2e_key F10
e2e_wait_row_starts 23 "$E2E_WORK/dir>"
e2e_key F3
e2e_wait_row 23 "line number 200"  # it opens where it was left
e2e_key Escape
e2e_wait_row_starts 23 "$E2E_WORK/dir>"
e2e_key F10
e2e_wait_screen "Are you sure you want to exit"
e2e_key Return
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

e2e_start_qv -v dir/lines.txt
e2e_wait_row 0 "View: $E2E_WORK/dir/lines.txt"
e2e_wait_row 24 "10Quit"
e2e_key Escape
e2e_wait_exit
e2e_expect "exit status of qv -v" "$E2E_STATUS" 0
e2e_pass
