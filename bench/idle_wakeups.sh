#!/usr/bin/env bash
# Wake-ups of an idle qv: the clock off, the cursor blinking on the command
# line, nothing typed.  Counts the context switches (voluntary and not) of
# all of qv's threads over SECONDS and prints them per second, thread by
# thread; the bare GTK window beside it shows the floor of an idle GTK
# program.  The target for qv is at most 3 a second.
#
#     bench/idle_wakeups.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
qv=$build/qv
bare=$build/bench/bare_window
[ -x "$qv" ] && [ -x "$bare" ] || { echo "qv or bare_window is not built in $build" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"
bench_start_xvfb 1280x1024

# Per thread of process $1: "name switches", the switches being voluntary
# plus involuntary so far.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk '/^Name:/ {name = $2} /ctxt_switches/ {n += $2} END {print name, n}' "$task/status" 2>/dev/null || true
  done
}

# measure NAME PID: counts over $seconds and prints the rates.
measure() {
  local name=$1 pid=$2
  sleep 2  # start-up settles
  switches "$pid" >"$BENCH_TMP/$name.before"
  sleep "$seconds"
  switches "$pid" >"$BENCH_TMP/$name.after"
  python3 - "$name" "$seconds" "$BENCH_TMP/$name.before" "$BENCH_TMP/$name.after" <<'PY'
import sys
name, seconds = sys.argv[1], float(sys.argv[2])
def load(path):
    rows = [line.split() for line in open(path) if line.strip()]
    return [(r[0], int(r[1])) for r in rows]
before, after = load(sys.argv[3]), load(sys.argv[4])
total = sum(n for _, n in after) - sum(n for _, n in before)
print("%-12s %6.2f wake-ups a second (%d threads)" % (name, total / seconds, len(after)))
for (thread, b), (_, a) in zip(before, after):
    print("    %-16s %6.2f" % (thread, (a - b) / seconds))
PY
}

home=$BENCH_TMP/home
mkdir -p "$home/.qvl" "$BENCH_TMP/work"
printf 'Clock=off\nConfirmations=8\n' >"$home/.qvl/qv.ini"
(cd "$BENCH_TMP/work" && exec env HOME="$home" LANG=C.UTF-8 QV_SCREEN_DUMP="$BENCH_TMP/dump" "$qv") \
  >/dev/null 2>&1 &
qv_pid=$!
bench_started "$qv_pid"
"$bare" >/dev/null 2>&1 &
bare_pid=$!
bench_started "$bare_pid"
for _ in $(seq 200); do [ -s "$BENCH_TMP/dump" ] && break; sleep 0.05; done
[ -s "$BENCH_TMP/dump" ] || { echo "qv did not start" >&2; exit 1; }

# Both at once, each printing when done.
measure qv "$qv_pid" >"$BENCH_TMP/qv.out" &
first=$!
measure bare_window "$bare_pid" >"$BENCH_TMP/bare.out" &
second=$!
wait "$first" "$second"
cat "$BENCH_TMP/qv.out" "$BENCH_TMP/bare.out"
