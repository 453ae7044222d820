#!/usr/bin/env bash
# qv starts with both panels listing the -l and -r directories, the left one
# current: its path in the prompt and the window title.  Tab makes the right
# one current, and Ctrl-F6 sorts it by size.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
left=$E2E_WORK/left
right=$E2E_WORK/right
mkdir -p "$left/beta" "$right"
head -c 10 /dev/zero >"$left/alpha.txt"
head -c 5 /dev/zero >"$right/big"
head -c 7000 /dev/zero >"$right/small"
e2e_start_qv -l "$left" -r "$right"

e2e_wait_row_starts 23 "$left>"
half() { local row; row=$(e2e_row "$1"); [ "$2" = L ] && echo "${row:1:38}" || echo "${row:41:38}"; }
first_word() { half "$1" "$2" | awk '{print $1}'; }
[[ "$(half 0 L)" == *" $left "* ]] || e2e_fail "left title: $(half 0 L)"
[[ "$(half 0 R)" == *" $right "* ]] || e2e_fail "right title: $(half 0 R)"
e2e_expect "left listing" "$(first_word 1 L) $(first_word 2 L) $(first_word 3 L)" ".. beta alpha.txt"
e2e_expect "right listing" "$(first_word 1 R) $(first_word 2 R) $(first_word 3 R)" ".. big small"
[[ "$(half 2 L)" == *SUBDIR* ]] || e2e_fail "no SUBDIR marker: $(half 2 L)"
[[ "$(half 3 L)" == *" 10"* ]] || e2e_fail "no size: $(half 3 L)"
title() { xdotool getwindowname "$E2E_WINDOW"; }
e2e_wait_until "the title to name the left directory" test "$(title)" = "QV/L: $left"

e2e_key Tab
e2e_wait_row_starts 23 "$right>"
e2e_wait_until "the title to follow to the right panel" test "$(title)" = "QV/L: $right"
e2e_key ctrl+F6
sorted() { [ "$(first_word 2 R) $(first_word 3 R)" = "small big" ]; }
e2e_wait_until "the right panel sorted by size" sorted
e2e_pass
