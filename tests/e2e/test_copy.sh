#!/usr/bin/env bash
# Two tagged files copied with F5 and Enter arrive in the other panel's
# directory with the same bytes and modification times, and the right
# panel lists them.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

left=$E2E_WORK/left
right=$E2E_WORK/right
mkdir -p "$left" "$right"
head -c 70000 /dev/urandom >"$left/first.bin"
printf 'second file\n' >"$left/second.txt"
touch -d '2021-05-06 07:08:09.123456789' "$left/first.bin"
touch -d '2022-01-02 03:04:05.5' "$left/second.txt"

right_half() { local row; row=$(e2e_row "$1"); echo "${row:40:40}"; }
right_lists() { [[ "$(right_half "$1")" == *"$2"* ]]; }

e2e_start_qv -l "$left" -r "$right"
e2e_wait_row 2 "first.bin"
e2e_key Down
e2e_key Insert
e2e_key Insert
e2e_key F5
e2e_wait_screen "Copy 2 files to"
e2e_key Return
e2e_wait_until "the right panel to list the copies" right_lists 3 "second.txt"
right_lists 2 "first.bin" || e2e_fail "right panel row 2: $(right_half 2)"

for name in first.bin second.txt; do
  cmp -s "$left/$name" "$right/$name" || e2e_fail "$name differs from its copy"
  e2e_expect "time of $name" "$(stat -c %y "$right/$name")" "$(stat -c %y "$left/$name")"
done

e2e_close_window
e2e_wait_screen "Are you sure you want to exit QV/L ?"
e2e_type y
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_pass
