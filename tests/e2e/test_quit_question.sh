#!/usr/bin/env bash
# F10 asks before the program ends: "n" or Esc keep the program
# running with the screen as it was; "y" ends it with status 0.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"

question="Are you sure you want to exit QV/L ?"
e2e_wait_row_starts 23 "$E2E_WORK>"
before=$(e2e_row 23)

no_question() { ! e2e_screen_contains "$question"; }

e2e_key F10
e2e_wait_screen "$question"
e2e_screen_contains "[ OK ]  [ Cancel ]" || e2e_fail "the question has no OK and Cancel buttons"
e2e_type n
e2e_wait_until "the question to go away after n" no_question
e2e_expect "command line after n" "$(e2e_row 23)" "$before"
e2e_qv_gone && e2e_fail "qv ended although the answer was n"

e2e_key F10
e2e_wait_screen "$question"
e2e_key Escape
e2e_wait_until "the question to go away after Esc" no_question

e2e_key F10
e2e_wait_screen "$question"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
