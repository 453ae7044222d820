#!/usr/bin/env bash
# Full repaints of a 250 x 80 screen in qv's GTK window, every cell changing
# each time: the program's CPU time per repaint (the target is at most a
# third of the 9.5 ms the one-layout-a-row painter took), the wall time, and
# the X server's CPU time beside it.
#
#     bench/repaint.sh BUILD_DIR [COUNT]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=${2:-300}
program=$build/bench/repaint
[ -x "$program" ] || { echo "repaint is not built in $build" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"

bench_start_xvfb 3000x2000
before=$(bench_cpu_ticks "$BENCH_XVFB_PID")
LANG=C.UTF-8 "$program" 250 80 "$count"
after=$(bench_cpu_ticks "$BENCH_XVFB_PID")
ticks=$(getconf CLK_TCK)
python3 -c 'import sys; t, hz, n = map(int, sys.argv[1:]); print("X server CPU: %.3f ms per repaint (warm-up included)" % (t * 1000 / hz / n))' \
  "$((after - before))" "$ticks" "$count"
