#!/usr/bin/env bash
# The directory tree: the size of a directory as Ctrl-Q counts it
# (bench/tree_sizes.cpp) against `du -s --apparent-size`, and scanning the
# directories of a tree against `find -type d`, run after run side by side
# on a tree of many files.  Prints the median times and the ratios.
#
#     bench/tree.sh BUILD_DIR [FILES_PER_DIR DIRS]
#
# Defaults: 100 files in each of 2,000 directories (200,000 files).
set -euo pipefail

build=${1:-build}
per_dir=${2:-100}
dirs=${3:-2000}
program=$build/bench/tree_sizes
[ -x "$program" ] || { echo "tree_sizes is not built in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-tree.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" "$per_dir" "$dirs" <<'PY'
import os, sys
root, per_dir, dirs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(dirs):
    # Two levels, 50 directories a level, so the scan has depth to walk.
    path = os.path.join(root, "group%02d" % (d % 50), "dir%04d" % d)
    os.makedirs(path)
    for f in range(per_dir):
        with open(os.path.join(path, "file%03d.dat" % f), "wb") as out:
            out.truncate((d * per_dir + f) % 9000)
PY

python3 - "$program" "$work/tree" <<'PY'
import statistics, subprocess, sys, time
program, tree = sys.argv[1], sys.argv[2]
def timed(argv):
    start = time.monotonic()
    out = subprocess.run(argv, check=True, stdout=subprocess.PIPE, text=True).stdout
    return time.monotonic() - start, out
def side_by_side(what, ours, theirs, label, target, check):
    timed(ours); timed(theirs)  # warm-up: both read a cached tree
    q, t = [], []
    for _ in range(7):
        seconds, out_q = timed(ours)
        q.append(seconds)
        seconds, out_t = timed(theirs)
        t.append(seconds)
    check(out_q, out_t)
    mq, mt = statistics.median(q) * 1000, statistics.median(t) * 1000
    print("%s: qv %8.1f ms   %s %8.1f ms   ratio %.2f (target: at most %s)"
          % (what, mq, label, mt, mq / mt, target))
def same_bytes(q, t):
    # du counts the directories' own sizes too; qv only the files'.
    print("  qv counts %s bytes of files; du %s bytes with the directories" % (q.strip(), t.split()[0]))
def same_count(q, t):
    found = len(t.splitlines()) - 1  # find lists the top directory too
    print("  qv found %s directories, find %d" % (q.strip(), found))
    if int(q) != found:
        sys.exit("the scan and find disagree")
side_by_side("directory size", [program, "size", tree], ["du", "-s", "--apparent-size", "-B1", tree],
             "du -s --apparent-size", 1.2, same_bytes)
side_by_side("tree scan", [program, "scan", tree], ["find", tree, "-type", "d"], "find -type d", 1.5, same_count)
PY
