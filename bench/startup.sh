#!/usr/bin/env bash
# Start-up to the first painted screen: qv (until its first screen dump,
# written once the screen is painted and it waits for input) against a
# bare GTK 2 window and the same bare window written with gtkmm (each until
# its first paint), all started RUNS times in turn on one Xvfb.  The bare
# gtkmm window tells gtkmm's own cost from qv's.  The target for qv is at
# most 1.5 times the bare GTK window.
#
#     bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
qv=$build/qv
bare=$build/bench/bare_window
baremm=$build/bench/bare_gtkmm_window
for program in "$qv" "$bare" "$baremm"; do
  [ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
done
. "$(dirname "$0")/lib.sh"
bench_start_xvfb 1280x1024

mkdir -p "$BENCH_TMP/home" "$BENCH_TMP/work"
touch "$BENCH_TMP/work/"{a,b,c}.txt
echo "load average before: $(cat /proc/loadavg)"
python3 - "$qv" "$bare" "$baremm" "$runs" "$BENCH_TMP" <<'EOF_PY'
import os, statistics, subprocess, sys, time
qv, bare, baremm, runs, tmp = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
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

programs = (("bare GTK 2 window", [bare, mark]),
            ("bare gtkmm window", [baremm, mark]),
            ("qv", [qv]))
wall = {name: [] for name, _ in programs}
cpu = {name: [] for name, _ in programs}
for _, argv in programs:
    start_to_paint(argv)  # caches warm
for _ in range(runs):
    for name, argv in programs:
        w, c = start_to_paint(argv)
        wall[name].append(w)
        cpu[name].append(c)
median_wall = {name: statistics.median(wall[name]) for name, _ in programs}
median_cpu = {name: statistics.median(cpu[name]) for name, _ in programs}
for name, _ in programs:
    print("%-18s wall median %6.1f ms (min %6.1f)   CPU median %6.1f ms (min %6.1f)" %
          (name, median_wall[name], min(wall[name]), median_cpu[name], min(cpu[name])))
for over, under in (("qv", "bare GTK 2 window"), ("bare gtkmm window", "bare GTK 2 window"),
                    ("qv", "bare gtkmm window")):
    print("%-52s wall %.2f   CPU %.2f" % ("ratio %s / %s:" % (over, under),
          median_wall[over] / median_wall[under], median_cpu[over] / median_cpu[under]))
print("target: qv at most 1.5 times the bare GTK 2 window")
EOF_PY
echo "load average after: $(cat /proc/loadavg)"
