#!/usr/bin/env bash
# Holding Shift shows the Shift row of the key bar; releasing it brings the
# plain row back.  Ctrl likewise.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv

plain="1Help   2Menu   3View   4Edit   5Copy   6RenMov 7Mkdir  8Delete 9PullDn 10Quit  "
e2e_wait_row 24 "$plain"
e2e_keydown Shift_L
e2e_wait_row 24 "1Manual 2MnMenu 3View.. 4Edit.. 5Copy   6Rename 7MkArch 8DelOne 9SavSet 10MenuRe"
e2e_keyup Shift_L
e2e_wait_row 24 "$plain"
e2e_keydown Control_L
e2e_wait_row 24 "1Left   2Right  3Name   4Exten  5Time   6Size   7Unsort 8Revers 9       10      "
e2e_keyup Control_L
e2e_wait_row 24 "$plain"
e2e_pass
