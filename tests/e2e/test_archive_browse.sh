#!/usr/bin/env bash
# Browsing a ZIP file: Enter on it shows its root, Enter on a directory
# inside shows its files, ".." at the root returns to the archive's
# directory with the cursor on the archive.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/src/docs"
printf 'hello' >"$E2E_WORK/src/docs/inner.txt"
printf '12345678' >"$E2E_WORK/src/top.bin"
(cd "$E2E_WORK/src" && zip -q -r ../bundle.zip docs top.bin)
rm -rf "$E2E_WORK/src"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"

e2e_wait_screen "bundle.zip"
e2e_key Down Return
e2e_wait_row 0 "bundle.zip"
e2e_wait_screen "top.bin"
# "..", then the directory docs.
e2e_key Down Return
e2e_wait_row 0 "bundle.zip/docs"
e2e_wait_screen "inner.txt"
e2e_key Home Return
e2e_wait_screen "top.bin"
e2e_key Home Return
e2e_wait_screen "bundle.zip"
e2e_wait_row_starts 23 "$E2E_WORK>"
row=$(e2e_row 2)
e2e_expect "the cursor on the archive" "${row:0:11}" "║bundle.zip"
attrs=$(e2e_attr_row 2)
e2e_expect "the cursor bar on it" "${attrs:2:2}" "30"
e2e_pass
