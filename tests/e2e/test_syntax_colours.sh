#!/usr/bin/env bash
# qv -v on a C file colours it by the shipped syntax definitions: the
# keyword in the keyword colour, the comment in the comment colour; Alt-H
# shows it plain.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
printf 'int main(void)\n{\n    return 0; /* done */\n}\n' >"$E2E_WORK/prog.c"

# Two hex digits a cell: the attribute of the cells from column $2 on.
attrs_at() { e2e_attr_row "$1" | cut -c $(($2 * 2 + 1))-$((($2 + $3) * 2)); }
return_plain() { [ "$(attrs_at 3 4 6)" = "1b1b1b1b1b1b" ]; }

e2e_start_qv -v prog.c
e2e_wait_row 3 "    return 0; /* done */"
e2e_expect "colours of return" "$(attrs_at 3 4 6)" "1f1f1f1f1f1f"
e2e_expect "colours of the comment" "$(attrs_at 3 14 10)" "12121212121212121212"
e2e_expect "colours of main" "$(attrs_at 1 4 4)" "1b1b1b1b"
e2e_key alt+h
e2e_wait_until "return in the text colour" return_plain
e2e_key Escape
e2e_wait_exit
e2e_expect "exit status of qv -v" "$E2E_STATUS" 0
e2e_pass
