#!/usr/bin/env bash
# Output of a command run from the command line: `cat` of a 50 MB text
# file and `seq 1 3000000`, in qv (typed on its command line; from Return
# until the prompt is back, i.e. its first screen dump after Return) and in
# xterm (from the start of the command to its end inside the terminal, so
# that xterm's own start-up is not counted), on the same Xvfb, 80 x 25.
# For qv the time of the command inside its terminal is printed too.
# The target for qv is at most the time of xterm.
#
#     bench/terminal.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-1}
qv=$build/qv
[ -x "$qv" ] || { echo "qv is not built in $build" >&2; exit 1; }
command -v xterm >/dev/null && command -v xdotool >/dev/null ||
  { echo "xterm and xdotool are needed (scripts/install-deps)" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"
bench_start_xvfb 1280x1024

mkdir -p "$BENCH_TMP/home" "$BENCH_TMP/work"
python3 - "$BENCH_TMP/work/text.txt" <<'EOF_PY'
import sys
line = b"The quick brown fox jumps over the lazy dog; 0123456789 abcdefghijklmnopqrst\n"
with open(sys.argv[1], "wb") as f:
    f.write(line * (50 * 1000 * 1000 // len(line)))
EOF_PY

python3 - "$qv" "$runs" "$BENCH_TMP" <<'EOF_PY'
import os, statistics, subprocess, sys, time
qv, runs, tmp = sys.argv[1], int(sys.argv[2]), sys.argv[3]
work, dump, took = os.path.join(tmp, "work"), os.path.join(tmp, "dump"), os.path.join(tmp, "took")
env = dict(os.environ, HOME=os.path.join(tmp, "home"), LANG="C.UTF-8",
           GTK_IM_MODULE="gtk-im-context-simple", QV_SCREEN_DUMP=dump)
# The command measures itself, in nanoseconds, into `took`.
def timed(cmd):
    return "t0=$(date +%%s%%N); %s; t1=$(date +%%s%%N); echo $((t1 - t0)) > %s" % (cmd, took)
commands = [("cat 50 MB", "cat text.txt"), ("seq 1 3000000", "seq 1 3000000")]

def wait_for(path, proc, limit=600):
    start = time.monotonic()
    while not os.path.exists(path):
        if proc.poll() is not None or time.monotonic() - start > limit:
            raise SystemExit("no %s" % path)
        time.sleep(0.001)

def xdo(*args):
    subprocess.run(["xdotool"] + list(args), check=True)

def qv_run(cmd):
    for f in (dump, took):
        if os.path.exists(f):
            os.unlink(f)
    p = subprocess.Popen([qv], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(dump, p)
        win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(p.pid)],
                             capture_output=True, text=True, check=True).stdout.split()[0]
        xdo("windowfocus", "--sync", win)
        xdo("type", "--delay", "5", "--", timed(cmd))
        time.sleep(0.5)  # the last key's screen dump has been written
        os.unlink(dump)
        start = time.monotonic()
        xdo("key", "Return")
        wait_for(dump, p)
        elapsed = time.monotonic() - start
        wait_for(took, p)
        with open(took) as f:
            inside = int(f.read()) / 1e9
    finally:
        p.terminate()
        p.wait()
    return elapsed, inside

def xterm_run(cmd):
    if os.path.exists(took):
        os.unlink(took)
    p = subprocess.Popen(["xterm", "-geometry", "80x25", "-e", "sh", "-c", timed(cmd)], cwd=work,
                         env=dict(os.environ, HOME=env["HOME"], LANG="C.UTF-8"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.wait()
    with open(took) as f:
        return int(f.read()) / 1e9

for label, cmd in commands:
    q, qi, x = [], [], []
    for _ in range(runs):
        e, i = qv_run(cmd)
        q.append(e)
        qi.append(i)
        x.append(xterm_run(cmd))
    print("%-14s qv %6.2f s to the prompt (%6.2f s inside)   xterm %6.2f s   ratio qv / xterm %.2f (target: at most 1)"
          % (label, statistics.median(q), statistics.median(qi), statistics.median(x),
             statistics.median(q) / statistics.median(x)))
EOF_PY
