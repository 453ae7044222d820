#!/usr/bin/env bash
# Alt-F10 shows the directory tree from the tree file in the home
# directory; typing the beginning of a name moves to it and Enter takes the
# panel there.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/alpha" "$E2E_WORK/beta/inner"

# The tree file: the device of "/" (4 bytes, little-endian), then one
# record per directory, depth as "0" plus the level.
device=$(stat -c %d /)
tree_file="$E2E_HOME/.qvl/devira.dat"
mkdir -p "$E2E_HOME/.qvl"
{
  for shift in 0 8 16 24; do
    printf "\\x$(printf %02x $(((device >> shift) & 255)))"
  done
  printf '0/\n'
  depth=0
  IFS=/ read -ra parts <<<"${E2E_WORK#/}"
  for part in "${parts[@]}"; do
    depth=$((depth + 1))
    printf "\\x$(printf %02x $((48 + depth)))%s\n" "$part"
  done
  printf "\\x$(printf %02x $((49 + depth)))alpha\n"
  printf "\\x$(printf %02x $((49 + depth)))beta\n"
  printf "\\x$(printf %02x $((50 + depth)))inner\n"
} >"$tree_file"

e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"
e2e_wait_screen "UP-DIR"
e2e_key alt+F10
e2e_wait_screen " Directory Tree "
e2e_wait_screen "alpha"
e2e_wait_screen "inner"
e2e_type "be"
e2e_wait_screen "Search: be"
e2e_key Return
e2e_wait_row 0 "/beta"
e2e_wait_screen "inner"
e2e_pass
