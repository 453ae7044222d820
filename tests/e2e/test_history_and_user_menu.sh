#!/usr/bin/env bash
# Commands run are in the history window after a restart, and F2 runs an
# entry of the menu file in the panel's directory by its hot key.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"

prompt="$E2E_WORK>"
e2e_wait_row_starts 23 "$prompt"
for word in first second; do
  e2e_type "echo $word > $word.out"
  e2e_wait_row_starts 23 "${prompt}echo $word > $word.out"
  e2e_key Return
  e2e_wait_until "the $word command's file" test -s "$E2E_WORK/$word.out"
  e2e_wait_row_starts 23 "$prompt "
done
e2e_key F10
e2e_wait_screen "Are you sure"
e2e_type y
e2e_wait_exit
grep -q "^echo second > second.out" "$E2E_HOME/.qvl/qv.hst" || e2e_fail "the history file lacks the command"

e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"
e2e_wait_row_starts 23 "$prompt"
e2e_key alt+F8
e2e_wait_screen " History "
e2e_screen_contains "echo first > first.out" || e2e_fail "the history window lacks the first command"
e2e_screen_contains "echo second > second.out" || e2e_fail "the history window lacks the second command"
e2e_key Escape

printf 'x: Mark the directory\n    echo menu > menu.out\n' >"$E2E_WORK/qv.mnu"
chmod 644 "$E2E_WORK/qv.mnu"
e2e_key F2
e2e_wait_screen "Mark the directory"
e2e_type x
e2e_wait_until "the menu entry's file" test -s "$E2E_WORK/menu.out"
e2e_pass
