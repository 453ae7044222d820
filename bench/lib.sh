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
