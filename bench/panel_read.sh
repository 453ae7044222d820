#!/usr/bin/env bash
# Reading a large directory: qv's read + sort + paint of a panel (on the
# headless screen) against the floor (bench/read_floor.c: read the
# directory and fstatat every name, nothing else) and `ls -l` on the same
# directory, in one run, for each directory size.  Prints the time of
# each, the ratios and the peak memory of qv.
#
#     bench/panel_read.sh BUILD_DIR [ENTRIES...]
#
# ENTRIES defaults to 100000 and 1000000.  Timing uses hyperfine when it is
# installed, else a loop of its own.
set -euo pipefail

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

# Mean wall time and its deviation in milliseconds of a command, over runs.
mean_ms() {
  local runs=$1
  shift
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null 2>&1
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f %.1f" % (r["mean"]*1000, r["stddev"]*1000))' "$work/t.json"
  else
    local times=() start end
    for _ in 1 2; do "$@" >/dev/null; done
    for _ in $(seq "$runs"); do
      start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
      times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | python3 -c 'import statistics,sys; t=[int(x)/1000 for x in sys.stdin]; print("%.1f %.1f" % (statistics.mean(t), statistics.stdev(t)))'
  fi
}

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

echo "locale: ${LC_ALL:-${LANG:-C}}"
qv_base_kib=$(peak_kib "$program" "$empty")
for entries in "${sizes[@]}"; do
  big=$work/big-$entries
  make_directory "$big" "$entries"
  listed=$(ls -A "$big" | wc -l)
  runs=$(( entries >= 500000 ? 5 : 15 ))
  echo "-- $listed entries in $big ($runs runs each)"

  read -r qv_ms qv_sd < <(mean_ms "$runs" "$program" "$big")
  read -r floor_ms floor_sd < <(mean_ms "$runs" "$floor" "$big")
  read -r ls_ms ls_sd < <(mean_ms "$runs" ls -l "$big")
  qv_kib=$(peak_kib "$program" "$big")

  python3 - "$listed" "$qv_ms" "$qv_sd" "$floor_ms" "$floor_sd" "$ls_ms" "$ls_sd" "$qv_kib" "$qv_base_kib" <<'EOF'
import sys
n = int(sys.argv[1])
qv_ms, qv_sd, floor_ms, floor_sd, ls_ms, ls_sd = map(float, sys.argv[2:8])
qv_kib, qv_base_kib = map(int, sys.argv[8:10])
print("qv read+sort+paint: %8.1f ms +- %.1f" % (qv_ms, qv_sd))
print("floor:              %8.1f ms +- %.1f" % (floor_ms, floor_sd))
print("ls -l:              %8.1f ms +- %.1f" % (ls_ms, ls_sd))
print("ratio qv / floor:   %8.2f   (target: at most 1.20)" % (qv_ms / floor_ms))
print("ratio qv / ls -l:   %8.2f   (target: at most 0.80)" % (qv_ms / ls_ms))
print("peak memory qv:     %8d KiB = %d bytes per entry; %d bytes per entry above an empty directory's %d KiB"
      % (qv_kib, qv_kib * 1024 // n, (qv_kib - qv_base_kib) * 1024 // n, qv_base_kib))
EOF
  rm -rf "$big"
done
