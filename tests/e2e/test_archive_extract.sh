#!/usr/bin/env bash
# F5 on a member of a ZIP panel extracts it with unzip into the other
# panel's directory, with its bytes, and the other panel lists it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_need unzip
mkdir -p "$E2E_WORK/src" "$E2E_TMP/out"
printf 'member bytes\n' >"$E2E_WORK/src/note.txt"
(cd "$E2E_WORK/src" && zip -q ../bundle.zip note.txt)
rm -rf "$E2E_WORK/src"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_TMP/out"

e2e_wait_screen "bundle.zip"
e2e_key Down Return
e2e_wait_row 0 "bundle.zip"
e2e_wait_screen "note.txt"
e2e_key Down F5
e2e_wait_screen "Extract \"note.txt\" to"
e2e_key Return
e2e_wait_until "the member extracted" test -f "$E2E_TMP/out/note.txt"
e2e_expect "its bytes" "$(cat "$E2E_TMP/out/note.txt")" "member bytes"
# The destination panel (the right half of the screen) lists it now.
right_lists_note() {
  local row
  row=$(e2e_row 2)
  [[ "${row:40}" == *note.txt* ]]
}
e2e_wait_until "the destination panel lists it" right_lists_note
leftover=$(find "$E2E_TMP/out" -name 'QV-*')
e2e_expect "no temporary directory left" "$leftover" ""
e2e_pass
