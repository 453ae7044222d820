#!/usr/bin/env bash
# Reading a large directory: qv's read + sort + paint of a panel (on the
# headless screen) against the floor (bench/read_floor.c: read the
# directory and fstatat every name, nothing else) and `ls -l` on the same
# directory, in one run, for each directory size.  Prints the time of
# each, the ratios and the peak memory of qv.
#
#     bench/panel_read.sh BUILD_DIR [ENTRIES...]
#
# ENTRIES defaults to 100000 and 1000000.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
program=$build/bench/panel_read
floor=$build/bench/read_floor
for p in "$program" "$floor"; do
  [ -x "$p" ] || { echo "$(basename "$p") is not built in $build" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-panel.XXXXXX")
trap 'rm -rf "$work"' EXIT
empty=$work/empty
mkdir -p "$empty"

# Mixed names: several scripts, lengths and extensions, 2% subdirectories,
# 1% symbolic links (a few of them dangling), 1% hidden names, sizes from
# empty to a few gigabytes (sparse).
make_directory() {
  mkdir -p "$1"
  python3 - "$1" "$2" <<'EOF'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(7)
words = ["report", "photo", "IMG", "data", "backup", "Notes", "readme", "track", "invoice",
         "draft", "config", "log", "archive", "résumé", "größe", "снимок", "写真", "x"]
extensions = ["txt", "jpg", "png", "c", "h", "cpp", "log", "tar.gz", "pdf", "", "mp3", "json"]
dirs, links, hidden = count // 50, count // 100, count // 100
for i in range(count):
    name = "%s_%06d" % (random.choice(words), i)
    if i % 3 == 0:
        name += "_" + random.choice(words)
    ext = random.choice(extensions)
    if ext:
        name += "." + ext
    path = os.path.join(root, name)
    if i < dirs:
        os.mkdir(path)
    elif i < dirs + links:
        target = "missing-target" if i % 10 == 0 else name + ".target"
        os.symlink(target, path)
    else:
        if i < dirs + links + hidden:
            path = os.path.join(root, "." + name)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
        size = random.choice([0, 1, 512, 4096, 65536, 1 << 20, 3 << 30])
        if size:
            os.ftruncate(fd, size)
        os.close(fd)
EOF
}

bench_choose_scheduling
echo "locale: ${LC_ALL:-${LANG:-C}}"
qv_base_kib=$(bench_peak_kib "$program" "$empty")
for entries in "${sizes[@]}"; do
  big=$work/big-$entries
  make_directory "$big" "$entries"
  listed=$(ls -A "$big" | wc -l)
  runs=$(( entries >= 500000 ? 5 : 15 ))
  echo "-- $listed entries ($runs runs of each, side by side)"

  {
    read -r qv_ms qv_sd qv_cpu
    read -r floor_ms floor_sd floor_cpu
    read -r ls_ms ls_sd ls_cpu
  } < <(bench_side_by_side "$runs" "$big" "$BENCH_PREFIX$program" "$BENCH_PREFIX$floor" "${BENCH_PREFIX}ls|-l")
  qv_kib=$(bench_peak_kib "$program" "$big")

  python3 - "$listed" "$qv_ms" "$qv_sd" "$qv_cpu" "$floor_ms" "$floor_sd" "$floor_cpu" "$ls_ms" "$ls_sd" "$ls_cpu" \
    "$qv_kib" "$qv_base_kib" <<'EOF'
import sys
n = int(sys.argv[1])
qv_ms, qv_sd, qv_cpu, floor_ms, floor_sd, floor_cpu, ls_ms, ls_sd, ls_cpu = map(float, sys.argv[2:11])
qv_kib, qv_base_kib = map(int, sys.argv[11:13])
print("                         wall (median +- spread)    CPU")
print("qv read+sort+paint: %8.1f ms +- %6.1f   %8.1f ms" % (qv_ms, qv_sd, qv_cpu))
print("floor:              %8.1f ms +- %6.1f   %8.1f ms" % (floor_ms, floor_sd, floor_cpu))
print("ls -l:              %8.1f ms +- %6.1f   %8.1f ms" % (ls_ms, ls_sd, ls_cpu))
print("ratio qv / floor:   %8.2f   (target: at most 1.20; CPU %.2f)" % (qv_ms / floor_ms, qv_cpu / floor_cpu))
print("ratio qv / ls -l:   %8.2f   (target: at most 0.80; CPU %.2f)" % (qv_ms / ls_ms, qv_cpu / ls_cpu))
print("peak memory qv:     %8d KiB = %d bytes per entry; %d bytes per entry above an empty directory's %d KiB"
      % (qv_kib, qv_kib * 1024 // n, (qv_kib - qv_base_kib) * 1024 // n, qv_base_kib))
EOF
  rm -rf "$big"
done
