#!/usr/bin/env bash
# Closing the window asks the quit question like F10; confirmed, the program
# leaves through the exit path: status 0, and the exit script cds to the
# current directory.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
start="$E2E_WORK/it's here"
mkdir -p "$start"
e2e_start_qv -l "$start" -x "$E2E_TMP/exit.sh"

e2e_wait_row_starts 23 "$start>"
e2e_close_window
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
[ -f "$E2E_TMP/exit.sh" ] || e2e_fail "no exit script was written"
e2e_expect "directory after the exit script" "$(cd / && . "$E2E_TMP/exit.sh" && pwd)" "$start"
e2e_pass
