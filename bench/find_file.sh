#!/usr/bin/env bash
# File Find's walk against the tools a user would use instead, side by
# side in one run: a name mask over a tree of 200,000 files against
# `find -name`, and a text held by 10 of 20,000 files against `grep -rl`.
# Each round runs every command once, one after the other, so that a
# change in the machine's load falls on all alike; the figures are the
# medians of the rounds.
#
#     bench/find_file.sh BUILD_DIR [FILES] [TEXT_FILES]
set -euo pipefail

build=${1:-build}
files=${2:-200000}
text_files=${3:-20000}
program=$build/bench/find_file
[ -x "$program" ] || { echo "find_file is not built in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-find.XXXXXX")
trap 'rm -rf "$work"' EXIT

# FILES files in directories of 500, two levels deep; every tenth name
# ends in .c.  With text: the first TEXT_FILES files hold a few KiB of
# text, 10 of them the word looked for.
make_tree() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, sys
root, count, with_text = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "text"
filler = ("lorem ipsum dolor sit amet " * 150).encode()
needles = set(range(0, count, max(1, count // 10)))
for i in range(count):
    directory = os.path.join(root, "d%03d" % (i // 10000), "e%03d" % (i // 500 % 20))
    if i % 500 == 0:
        os.makedirs(directory, exist_ok=True)
    name = os.path.join(directory, "f%07d.%s" % (i, "c" if i % 10 == 0 else "txt"))
    with open(name, "wb") as f:
        if with_text:
            f.write(filler + (b" needle-of-the-bench " if i in needles else b"") + filler)
PY
}

# Median wall and CPU milliseconds of each command (words joined by "|").
time_side_by_side() {
  python3 - "$@" <<'PY'
import os, statistics, subprocess, sys, time
rounds, commands = int(sys.argv[1]), [c.split("|") for c in sys.argv[2:]]
def run(command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.monotonic() - start, usage.ru_utime + usage.ru_stime
for command in commands:
    run(command)
times = [[run(c) for c in commands] for _ in range(rounds)]
for i, _ in enumerate(commands):
    print("%.1f %.1f" % (statistics.median(t[i][0] for t in times) * 1000,
                         statistics.median(t[i][1] for t in times) * 1000))
PY
}

report() {
  local label=$1 tool=$2 limit=$3
  shift 3
  local qv_ms qv_cpu tool_ms tool_cpu
  { read -r qv_ms qv_cpu; read -r tool_ms tool_cpu; } < <(time_side_by_side "$@")
  python3 - "$label" "$tool" "$limit" "$qv_ms" "$qv_cpu" "$tool_ms" "$tool_cpu" <<'PY'
import sys
label, tool, limit = sys.argv[1], sys.argv[2], float(sys.argv[3])
qv_ms, qv_cpu, tool_ms, tool_cpu = map(float, sys.argv[4:8])
print("-- %s" % label)
print("qv find_file: %8.1f ms wall %8.1f ms CPU" % (qv_ms, qv_cpu))
print("%-12s %8.1f ms wall %8.1f ms CPU" % (tool + ":", tool_ms, tool_cpu))
print("ratio:        %8.2f (target: at most %.1f; CPU %.2f)" % (qv_ms / tool_ms, limit, qv_cpu / tool_cpu))
PY
}

names=$work/names
make_tree "$names" "$files" names
found=$("$program" "$names" '*.c' | wc -l)
expected=$(find "$names" -name '*.c' | wc -l)
[ "$found" = "$expected" ] || { echo "find_file found $found names, find $expected" >&2; exit 1; }
report "$files files, mask *.c ($found matches, 5 rounds)" "find -name" 1.2 5 \
  "$program|$names|*.c" "find|$names|-name|*.c"
rm -rf "$names"

texts=$work/texts
make_tree "$texts" "$text_files" text
found=$("$program" "$texts" '*' needle-of-the-bench | wc -l)
expected=$(grep -rl needle-of-the-bench "$texts" | wc -l)
[ "$found" = "$expected" ] || { echo "find_file found $found files, grep $expected" >&2; exit 1; }
report "$text_files files, text in $found of them (5 rounds)" "grep -rl" 1.5 5 \
  "$program|$texts|*|needle-of-the-bench" "grep|-rl|needle-of-the-bench|$texts"
