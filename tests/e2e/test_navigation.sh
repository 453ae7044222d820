#!/usr/bin/env bash
# Browsing with the keyboard: into a directory with Enter, two files tagged
# with Ins, and the status line adds them up; Ctrl-PgUp goes back with the
# cursor on the directory left.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/proj"
head -c 100 /dev/zero >"$E2E_WORK/proj/one.txt"
head -c 3 /dev/zero >"$E2E_WORK/proj/three.txt"
head -c 20 /dev/zero >"$E2E_WORK/proj/two.txt"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"

e2e_wait_screen "UP-DIR"
e2e_key Down Return
e2e_wait_row 0 "/proj"
e2e_wait_screen "one.txt"
# ".." one.txt three.txt two.txt: tag one.txt, step over three.txt, tag two.txt.
e2e_key Down Insert Down Insert
e2e_wait_screen "120 bytes in 2 selected files"
e2e_key ctrl+Prior
# The prompt names the directory once the panel is back in it.
e2e_wait_row_starts 23 "$E2E_WORK>"
row=$(e2e_row 2)
attrs=$(e2e_attr_row 2)
e2e_expect "the entry left" "${row:0:5}" "║proj"
# A directory under the cursor bar: black on green.
e2e_expect "the cursor bar on it" "${attrs:2:2}" "20"
e2e_pass
