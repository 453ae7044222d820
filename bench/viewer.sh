#!/usr/bin/env bash
# The viewer on text files of 256 MiB and 1 GiB: opening, End (which must
# not grow with the file) and a forward search for a text that only the
# last line holds, side by side with grep -c over the same file; and how
# much memory the viewer takes.
#
#     bench/viewer.sh BUILD_DIR [SIZES_IN_MIB...]
set -euo pipefail

build=${1:-build}
shift || true
program=$build/bench/viewer
[ -x "$program" ] || { echo "viewer is not built in $build" >&2; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(256 1024)
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-viewer.XXXXXX")
trap 'rm -rf "$work"' EXIT


for mib in "${sizes[@]}"; do
  file=$work/text-$mib.txt
  # Lines of 72 bytes up to the size, then the one line with the needle.
  { yes "The quick brown fox jumps over the lazy dog, again and again and again." || true; } |
    head -c $((mib * 1024 * 1024)) >"$file"
  printf '\nthe needle is here\n' >>"$file"
  # The file is in the page cache for both sides.
  cat "$file" >/dev/null
  echo "-- $mib MiB"
  for options in "-c" "-ci"; do
    seconds=$( { /usr/bin/time -f %e grep $options "needle is here" "$file" >/dev/null; } 2>&1 )
    echo "grep $options: $seconds s"
  done
  "$program" "$file" "needle is here" case
  "$program" "$file" "needle is here"
  rm -f "$file"
done

