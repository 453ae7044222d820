#!/usr/bin/env bash
# Archives: F5 of a 1,000-file directory out of a ZIP panel (bench/
# archive_copy.cpp, unzip run in the pseudo-terminal) against `unzip` of
# the same members on the command line, and F5 of that directory into a
# ZIP panel against `zip -r`, run after run side by side.  Prints the
# median times and the ratios, also without qv's start-up and its reading
# of the panels and the archive (archive_copy -n).  CPU time (user + system
# of each command and its children) is printed beside the elapsed time: on a
# loaded machine it is the steadier figure.
#
#     bench/archive_copy.sh BUILD_DIR [FILES]
set -euo pipefail

build=${1:-build}
files=${2:-1000}
program=$build/bench/archive_copy
[ -x "$program" ] || { echo "archive_copy is not built in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-archive.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work/src/tree" "$files" <<'EOF2'
import os, sys
root, files = sys.argv[1], int(sys.argv[2])
os.makedirs(root)
block = bytes(range(256)) * 16
for f in range(files):
    with open(os.path.join(root, "file%04d.dat" % f), "wb") as out:
        out.write(block)
EOF2
(cd "$work/src" && zip -qr ../tree.zip tree)
printf seed >"$work/seed"
(cd "$work" && zip -q seed.zip seed)

python3 - "$program" "$work" <<'EOF2'
import os, resource, shutil, statistics, subprocess, sys, time
program, work = sys.argv[1], sys.argv[2]
quiet = dict(check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def fresh(name):
    target = os.path.join(work, name)
    shutil.rmtree(target, ignore_errors=True)
    os.mkdir(target)
    os.sync()
    return target
cpu_of = {}
def cpu_used():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
def timed(command, **kw):
    cpu = cpu_used()
    start = time.monotonic()
    subprocess.run(command, **quiet, **kw)
    elapsed = time.monotonic() - start
    cpu_of.setdefault(tuple(command[:2]), []).append(cpu_used() - cpu)
    return elapsed
def qv_extract(*flags):
    return timed([program, "extract", os.path.join(work, "tree.zip"), "tree", fresh("qv-out"), *flags])
def unzip():
    return timed(["unzip", "--z", os.path.join(work, "tree.zip"), "tree/*", "-d", fresh("unzip-out")])
def seed_copy(name):
    path = os.path.join(work, name)
    shutil.copy(os.path.join(work, "seed.zip"), path)
    os.sync()
    return path
def qv_add(*flags):
    return timed([program, "add", os.path.join(work, "src"), "tree", seed_copy("qv.zip"), *flags])
def zip_r():
    return timed(["zip", "-r", seed_copy("zip.zip"), "tree"], cwd=os.path.join(work, "src"))
def side_by_side(a, b, runs=7):
    a(); b()
    cpu_of.clear()
    x, y = [], []
    for _ in range(runs):
        x.append(a())
        y.append(b())
    cpu = [statistics.median(times) * 1000 for times in cpu_of.values()]
    return statistics.median(x) * 1000, statistics.median(y) * 1000, cpu
def baseline(qv):
    return statistics.median(qv("-n") for _ in range(7)) * 1000
for what, pair, other in (("extract", (qv_extract, unzip), "unzip"), ("add", (qv_add, zip_r), "zip -r")):
    q, o, (q_cpu, o_cpu) = side_by_side(*pair)
    cpu_of.clear()
    base = baseline(pair[0])
    base_cpu = statistics.median(next(iter(cpu_of.values()))) * 1000
    print("%-7s: qv %8.1f ms   %-6s %8.1f ms   ratio %.2f (target: at most 1.2); without qv's start-up "
          "and reading (%.1f ms) %.2f" % (what, q, other, o, q / o, base, (q - base) / o))
    print("%-7s  CPU: qv %5.1f ms   %-6s %5.1f ms   ratio %.2f; without start-up and reading (%.1f ms) %.2f"
          % ("", q_cpu, other, o_cpu, q_cpu / o_cpu, base_cpu, (q_cpu - base_cpu) / o_cpu))
EOF2
