#!/usr/bin/env bash
# Until the viewer and the editor exist, qv -v FILE and qv -e FILE say so and
# fail at once, with a display at hand, instead of opening the panels.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
echo text >"$E2E_WORK/file.txt"

for option in -v -e; do
  case $option in
  -v) expected="qv: the viewer is not available yet" ;;
  -e) expected="qv: the editor is not available yet" ;;
  esac
  output=$(cd "$E2E_WORK" && HOME="$E2E_HOME" timeout "$E2E_TIMEOUT" "$E2E_QV" "$option" file.txt 2>&1)
  status=$?
  e2e_expect "exit status of qv $option" "$status" 1
  e2e_expect "output of qv $option" "$output" "$expected"
done
e2e_pass
