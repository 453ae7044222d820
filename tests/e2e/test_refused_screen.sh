#!/usr/bin/env bash
# An X server that cannot give the memory for the window's back buffer:
# qv says so and carries on at 80 x 25 instead of dying of BadAlloc.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Xvfb gets 4 MB more address space than it holds now: less than the
# 5 MB back buffer of a window that fills its 1280x1024 screen, more than
# the 1.6 MB of an 80 x 25 one.
vm_kib=$(awk '/^VmSize:/ {print $2}' "/proc/$E2E_XVFB_PID/status")
prlimit --pid "$E2E_XVFB_PID" --as=$(((vm_kib + 4096) * 1024)) || e2e_fail "cannot limit Xvfb's memory"

mkdir -m 700 "$E2E_HOME/.qvl"
printf 'Lines=100000\nColumns=100000\nConfirmations=8\n' >"$E2E_HOME/.qvl/qv.ini"
e2e_start_qv
e2e_wait_screen "The display refused a window of that size; the screen is 80 x 25"
e2e_expect "screen size" "$(e2e_size)" "size 80 25"
e2e_key Return
e2e_wait_row 24 "10Quit"
e2e_wait_row_starts 23 "$E2E_WORK>"

e2e_key F10
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
