#!/usr/bin/env bash
# File Find in the running program: Alt-F7, a mask, Enter lists the one
# file in the tree that matches; Enter again takes the panel to it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

tree=$E2E_WORK/tree
mkdir -p "$tree/a/deep" "$tree/b"
printf 'x' >"$tree/a/deep/needle-one.txt"
printf 'y' >"$tree/b/hay.txt"
printf 'z' >"$tree/a/needle.log"

e2e_start_qv -l "$tree" -r "$E2E_WORK"
e2e_wait_row 2 "a "
e2e_key alt+F7
e2e_wait_screen "File(s) to find:"
e2e_type "needle*.txt"
# The search starts in the panel's directory, not at the root.
e2e_key alt+r
e2e_key alt+f
e2e_wait_screen "Search Complete:  1 match uses 1 bytes"
e2e_screen_contains "/tree/a/deep/needle-one.txt" || e2e_fail "the file is not listed: $(e2e_screen)"
e2e_screen_contains "hay.txt" && e2e_fail "a file the mask refuses is listed"
e2e_key Return
e2e_wait_row 0 "$tree/a/deep"
e2e_wait_screen "needle-one.txt"

e2e_close_window
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
