#!/usr/bin/env bash
# F4 on a file opens it in the editor: a typed line is saved by F2 with
# the file's mode kept, and Esc goes back to the panels; qv -e edits a file
# alone, Shift-F10 saves and ends the program.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/dir"
printf 'first line\nsecond line\n' >"$E2E_WORK/dir/notes.txt"
chmod 640 "$E2E_WORK/dir/notes.txt"
e2e_start_qv -l "$E2E_WORK/dir" -r "$E2E_WORK"

e2e_wait_screen "notes.txt"
e2e_key Down F4
e2e_wait_row 0 "notes.txt"
e2e_wait_row 1 "first line"
e2e_type "a new line"
e2e_key Return
e2e_wait_row 2 "first line"
e2e_key F2
e2e_wait_until "the saved line" grep -q 'a new line' "$E2E_WORK/dir/notes.txt"
e2e_expect "file after F2" "$(cat "$E2E_WORK/dir/notes.txt")" "$(printf 'a new line\nfirst line\nsecond line')"
e2e_expect "mode after F2" "$(stat -c %a "$E2E_WORK/dir/notes.txt")" 640
e2e_key Escape
e2e_wait_row_starts 23 "$E2E_WORK/dir>"
e2e_key F10
e2e_wait_screen "Are you sure you want to exit"
e2e_key Return
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

printf 'alone\n' >"$E2E_WORK/alone.txt"
e2e_start_qv -e alone.txt
e2e_wait_row 0 "alone.txt"
e2e_wait_row 24 "10Quit"
e2e_key End
e2e_type " again"
e2e_wait_row 1 "alone again"
e2e_key shift+F10
e2e_wait_exit
e2e_expect "exit status of qv -e" "$E2E_STATUS" 0
e2e_expect "file saved by Shift-F10" "$(cat "$E2E_WORK/alone.txt")" "alone again"
e2e_pass
