#!/usr/bin/env bash
# Reading and saving a large ini file: the start-up read and one save, for
# growing numbers of lines, so that the growth shows (linear: ten times the
# lines, about ten times the time).
#
#     bench/ini_load.sh BUILD_DIR [LINES...]
set -euo pipefail

build=${1:-build}
shift || true
program=$build/bench/ini_load
[ -x "$program" ] || { echo "ini_load is not built in $build" >&2; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(8000 80000)
for lines in "${sizes[@]}"; do
  "$program" "$lines"
done
