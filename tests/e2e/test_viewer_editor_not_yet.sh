#!/usr/bin/env bash
# Until the editor exists, qv -e FILE says so and fails at once, with a
# display at hand, instead of opening the panels or the viewer.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
echo text >"$E2E_WORK/file.txt"

for args in "-e file.txt" "-v file.txt -e file.txt"; do
  # shellcheck disable=SC2086
  output=$(cd "$E2E_WORK" && HOME="$E2E_HOME" timeout "$E2E_TIMEOUT" "$E2E_QV" $args 2>&1)
  status=$?
  e2e_expect "exit status of qv $args" "$status" 1
  e2e_expect "output of qv $args" "$output" "qv: the editor is not available yet"
done
e2e_pass
