#!/usr/bin/env bash
# Copying: qv's copy of every entry of a directory (bench/copy_tree.cpp,
# the F5 command with all entries tagged and the target given, on the
# headless screen) against `cp -a` of the same entries, run after run side
# by side, for a tree of many small files and for one large file.  Prints
# the median times and the ratios.
#
#     bench/copy.sh BUILD_DIR [FILES_PER_DIR DIRS LARGE_MIB]
#
# Defaults: 100 files of 4 KiB in each of 100 directories, and 1024 MiB.
set -euo pipefail

build=${1:-build}
per_dir=${2:-100}
dirs=${3:-100}
large_mib=${4:-1024}
program=$build/bench/copy_tree
[ -x "$program" ] || { echo "copy_tree is not built in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-copy.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work/small" "$per_dir" "$dirs" <<'EOF'
import os, sys
root, per_dir, dirs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
block = bytes(range(256)) * 16
for d in range(dirs):
    path = os.path.join(root, "dir%03d" % d)
    os.makedirs(path)
    for f in range(per_dir):
        with open(os.path.join(path, "file%03d.dat" % f), "wb") as out:
            out.write(block)
EOF
mkdir -p "$work/large"
head -c $((large_mib << 20)) /dev/urandom >"$work/large/big.bin"
sync

# Runs qv and cp -a on one source, each into a fresh empty target, one
# after the other, RUNS times; prints the median wall time of each in ms.
side_by_side() {
  python3 - "$@" <<'EOF'
import os, shutil, statistics, subprocess, sys, time
runs, program, source, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
def fresh(name):
    target = os.path.join(work, name)
    shutil.rmtree(target, ignore_errors=True)
    os.mkdir(target)
    # What the last run left to write back must not fall on this one.
    os.sync()
    return target
def qv():
    target = fresh("qv-target")
    start = time.monotonic()
    subprocess.run([program, source, target], check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start
def cp():
    target = fresh("cp-target")
    entries = [os.path.join(source, e) for e in sorted(os.listdir(source))]
    start = time.monotonic()
    subprocess.run(["cp", "-a", "--"] + entries + [target], check=True)
    return time.monotonic() - start
qv(); cp()  # warm-up
q, c = [], []
for _ in range(runs):
    q.append(qv())
    c.append(cp())
print("%.1f %.1f" % (statistics.median(q) * 1000, statistics.median(c) * 1000))
EOF
}

# The time qv takes to start and end around a copy of nothing (the
# screen, the locale, reading both panels), median of RUNS, in ms.
start_up() {
  python3 - "$@" <<'EOF'
import os, statistics, subprocess, sys, time
runs, program, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
empty = os.path.join(work, "empty")
os.makedirs(empty, exist_ok=True)
samples = []
for _ in range(runs):
    start = time.monotonic()
    subprocess.run([program, empty, empty], stdout=subprocess.DEVNULL)
    samples.append(time.monotonic() - start)
print("%.1f" % (statistics.median(samples) * 1000))
EOF
}

report() {
  python3 - "$@" <<'EOF'
import sys
what, qv_ms, cp_ms, target, base_ms = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], float(sys.argv[5])
print("%s: qv %8.1f ms   cp -a %8.1f ms   ratio %.2f (target: at most %s); without qv's start-up %.2f"
      % (what, qv_ms, cp_ms, qv_ms / cp_ms, target, (qv_ms - base_ms) / cp_ms))
EOF
}

base_ms=$(start_up 15 "$program" "$work")
echo "qv start-up and exit around an empty copy: $base_ms ms"
echo "-- $((per_dir * dirs)) files of 4 KiB in $dirs directories"
read -r qv_ms cp_ms < <(side_by_side 7 "$program" "$work/small" "$work")
report "small files" "$qv_ms" "$cp_ms" 1.5 "$base_ms"
echo "-- one file of $large_mib MiB"
read -r qv_ms cp_ms < <(side_by_side 5 "$program" "$work/large" "$work")
report "large file " "$qv_ms" "$cp_ms" 1.05 "$base_ms"
