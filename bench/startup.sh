#!/usr/bin/env bash
# Start-up to the first painted screen: qv (until its first screen dump,
# written once the screen is painted and it waits for input) against the
# bare GTK 2 window (until its first paint), each started RUNS times in
# turn on one Xvfb.  The target for qv is at most 1.5 times the bare window.
#
#     bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
qv=$build/qv
bare=$build/bench/bare_window
[ -x "$qv" ] && [ -x "$bare" ] || { echo "qv or bare_window is not built in $build" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"
bench_start_xvfb 1280x1024

mkdir -p "$BENCH_TMP/home" "$BENCH_TMP/work"
touch "$BENCH_TMP/work/"{a,b,c}.txt
python3 - "$qv" "$bare" "$runs" "$BENCH_TMP" <<'EOF_PY'
import os, statistics, subprocess, sys, time
qv, bare, runs, tmp = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
mark = os.path.join(tmp, "painted")
env = dict(os.environ, HOME=os.path.join(tmp, "home"), LANG="C.UTF-8", QV_SCREEN_DUMP=mark)

def start_to_paint(argv):
    if os.path.exists(mark):
        os.unlink(mark)
    start = time.monotonic()
    p = subprocess.Popen(argv, env=env, cwd=os.path.join(tmp, "work"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(mark):
        if p.poll() is not None or time.monotonic() - start > 30:
            raise SystemExit("%s did not paint" % argv[0])
        time.sleep(0.0005)
    elapsed = time.monotonic() - start
    cpu = cpu_ms(p.pid)
    p.terminate()
    p.wait()
    return elapsed * 1000, cpu

# The processor time of the process's threads so far (threads that already
# ended are not counted).
def cpu_ms(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e6

wall = {"qv": [], "bare": []}
cpu = {"qv": [], "bare": []}
start_to_paint([qv]), start_to_paint([bare, mark])  # caches warm
for _ in range(runs):
    for name, argv in (("qv", [qv]), ("bare", [bare, mark])):
        w, c = start_to_paint(argv)
        wall[name].append(w)
        cpu[name].append(c)
for name, label in (("qv", "qv"), ("bare", "bare GTK 2 window")):
    w, c = wall[name], cpu[name]
    print("%-18s wall median %6.1f ms (min %6.1f)   CPU median %6.1f ms" %
          (label, statistics.median(w), min(w), statistics.median(c)))
print("ratio qv / bare:   wall %.2f (target: at most 1.5), CPU %.2f" %
      (statistics.median(wall["qv"]) / statistics.median(wall["bare"]),
       statistics.median(cpu["qv"]) / statistics.median(cpu["bare"])))
EOF_PY
