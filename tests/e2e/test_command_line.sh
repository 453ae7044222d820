#!/usr/bin/env bash
# Typing goes to the command line; editing keys work on it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv

prompt="$E2E_WORK>"
e2e_wait_row_starts 23 "$prompt"
e2e_type "echo hello world"
e2e_wait_row_starts 23 "${prompt}echo hello world "
e2e_key ctrl+BackSpace
e2e_wait_row_starts 23 "${prompt}echo hello  "
e2e_key ctrl+Home Delete
e2e_wait_row_starts 23 "${prompt}cho hello  "
e2e_expect "cursor" "$(e2e_cursor)" "cursor ${#prompt} 23 15"
e2e_key Escape
e2e_wait_row_starts 23 "$prompt "
e2e_pass
