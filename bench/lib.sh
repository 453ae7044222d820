# Shared by the benchmarks that need an X server: bench_start_xvfb starts a
# private Xvfb of the given screen size and exports DISPLAY; bench_started
# PID names a process to stop, with Xvfb, when the script ends.
BENCH_PIDS=()

bench_cleanup() {
  local pid
  for pid in "${BENCH_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${BENCH_TMP:-}" ] && rm -rf "$BENCH_TMP"
  return 0
}

bench_started() { BENCH_PIDS=("$1" "${BENCH_PIDS[@]}"); }

bench_start_xvfb() {
  local size=$1 report
  BENCH_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench.XXXXXX")
  trap bench_cleanup EXIT
  report=$BENCH_TMP/display
  : >"$report"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$report" >"$BENCH_TMP/xvfb.log" 2>&1 &
  BENCH_XVFB_PID=$!
  bench_started "$BENCH_XVFB_PID"
  for _ in $(seq 200); do
    grep -q '^[0-9]' "$report" && break
    sleep 0.05
  done
  grep -q '^[0-9]' "$report" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$report")"
}

# The CPU time a process has used so far, in clock ticks (all its threads).
bench_cpu_ticks() {
  awk '{print $14 + $15}' "/proc/$1/stat"
}

# Times commands side by side on one argument: each run starts them one
# after the other, so that a change in the machine's load falls on all
# alike.  Prints, per command, the median wall time, its
# spread (median absolute deviation) and the median CPU time (user +
# system) in milliseconds.  A command with arguments is given with its
# words joined by "|".
bench_side_by_side() {
  python3 - "$@" <<'EOF'
import os, statistics, subprocess, sys, time
runs, argument, commands = int(sys.argv[1]), sys.argv[2], [c.split("|") for c in sys.argv[3:]]
def once(command):
    start = time.monotonic()
    child = subprocess.Popen(command + [argument], stdout=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.monotonic() - start, usage.ru_utime + usage.ru_stime
for command in commands:
    once(command)  # warm-up
samples = [[] for _ in commands]
for _ in range(runs):
    for i, command in enumerate(commands):
        samples[i].append(once(command))
for s in samples:
    wall = statistics.median(w for w, _ in s)
    spread = statistics.median(abs(w - wall) for w, _ in s)
    cpu = statistics.median(c for _, c in s)
    print("%.1f %.1f %.1f" % (wall * 1000, spread * 1000, cpu * 1000))
EOF
}

# The peak resident memory of a command, in KiB.
bench_peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# Where it is allowed, the timed runs get real-time scheduling.  With
# sessions scheduled as groups (autogroup), a program on a busy machine
# gets its session's share of the cores whatever its priority and however
# many threads it has, so its wall time would measure the neighbours more
# than itself.  QV_BENCH_SCHEDULING=normal times them like any program.
# Sets BENCH_PREFIX, to put before each timed command, and says which.
bench_choose_scheduling() {
  BENCH_PREFIX=""
  if [ "${QV_BENCH_SCHEDULING:-realtime}" = realtime ] && chrt -f 1 true 2>/dev/null; then
    BENCH_PREFIX="chrt|-f|1|"
    echo "scheduling: real-time (chrt -f 1) for the timed runs"
  else
    echo "scheduling: normal; wall times include the waits for cores other work holds"
  fi
}
