#!/usr/bin/env bash
# qv starts on an 80x25 screen: both panels on the working directory, the
# prompt with that directory on row 23, the plain key bar on row 24, the
# cursor after the prompt.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv

prompt="$E2E_WORK>"
e2e_wait_row_starts 23 "$prompt"
e2e_expect "screen size" "$(e2e_size)" "size 80 25"
e2e_expect "key bar" "$(e2e_row 24)" \
  "1Help   2Menu   3View   4Edit   5Copy   6RenMov 7Mkdir  8Delete 9PullDn 10Quit  "
e2e_expect "cursor" "$(e2e_cursor)" "cursor ${#prompt} 23 15"
e2e_expect "command line row" "$(e2e_row 23)" "$(printf '%-80s' "$prompt")"
e2e_expect "key bar colours" "$(e2e_attr_row 24 | cut -c1-18)" "073030303030300707"
# Both panels open on the working directory: its name heads each half.
row0=$(e2e_row 0)
[[ "${row0:0:40}" == *" $E2E_WORK "* ]] || e2e_fail "left panel title: $row0"
[[ "${row0:40:40}" == *" $E2E_WORK "* ]] || e2e_fail "right panel title: $row0"
e2e_pass
