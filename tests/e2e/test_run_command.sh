#!/usr/bin/env bash
# A command typed on the command line runs in the current directory when
# Enter is pressed: its output shows under the panels, the panels come back
# with an empty command line, and Ctrl-O takes them away over the output
# and brings them back.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
: >"$E2E_WORK/marker.txt"
e2e_start_qv

prompt="$E2E_WORK>"
e2e_wait_row_starts 23 "$prompt"
e2e_wait_row 2 "marker.txt"
e2e_type "printf 'a\\tb\\n'; pwd > where"
e2e_wait_row_starts 23 "${prompt}printf 'a\\tb\\n'; pwd > where"
e2e_key Return
e2e_wait_until "the command's file" test -s "$E2E_WORK/where"
e2e_expect "working directory" "$(cat "$E2E_WORK/where")" "$E2E_WORK"
# The panels return, re-read: the new file is listed, the line is empty.
e2e_wait_screen "where"
e2e_wait_row_starts 23 "$prompt "
e2e_wait_row 2 "marker.txt"
e2e_key ctrl+o
e2e_wait_screen "a       b"
e2e_wait_screen "${prompt}printf 'a\\tb\\n'; pwd > where"
e2e_key ctrl+o
e2e_wait_row 2 "marker.txt"
e2e_pass
