#!/usr/bin/env bash
# Reading a large directory: qv's read + sort + paint of a panel (on the
# headless screen) against `ls -l` on the same directory, in one run.
# Prints the time of each, the ratio and the peak memory of each.
#
#     bench/panel_read.sh BUILD_DIR [ENTRIES]
#
# Timing uses hyperfine when it is installed, else a loop of its own.
set -euo pipefail

build=${1:-build}
entries=${2:-100000}
program=$build/bench/panel_read
[ -x "$program" ] || { echo "panel_read is not built in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-panel.XXXXXX")
trap 'rm -rf "$work"' EXIT
big=$work/big
empty=$work/empty
mkdir -p "$big" "$empty"

# Mixed names: several scripts, lengths and extensions, 2% subdirectories,
# 1% symbolic links (a few of them dangling), 1% hidden names, sizes from
# empty to a few gigabytes (sparse).
python3 - "$big" "$entries" <<'EOF'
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
        with open(path, "wb") as f:
            size = random.choice([0, 1, 512, 4096, 65536, 1 << 20, 3 << 30])
            if size:
                f.truncate(size)
EOF
listed=$(ls -A "$big" | wc -l)
echo "directory: $listed entries in $big"
echo "locale: ${LC_ALL:-${LANG:-C}}"

# Mean wall time in milliseconds of a command, over several runs.
mean_ms() {
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs 15 --export-json "$work/t.json" "$*" >/dev/null 2>&1
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f %.1f" % (r["mean"]*1000, r["stddev"]*1000))' "$work/t.json"
  else
    local times=() start end
    for _ in 1 2 3; do "$@" >/dev/null; done
    for _ in $(seq 15); do
      start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
      times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | python3 -c 'import statistics,sys; t=[int(x)/1000 for x in sys.stdin]; print("%.1f %.1f" % (statistics.mean(t), statistics.stdev(t)))'
  fi
}

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

read -r qv_ms qv_sd < <(mean_ms "$program" "$big")
read -r ls_ms ls_sd < <(mean_ms ls -l "$big")
qv_kib=$(peak_kib "$program" "$big")
qv_base_kib=$(peak_kib "$program" "$empty")
ls_kib=$(peak_kib ls -l "$big")

python3 - "$listed" "$qv_ms" "$qv_sd" "$ls_ms" "$ls_sd" "$qv_kib" "$qv_base_kib" "$ls_kib" <<'EOF'
import sys
n = int(sys.argv[1])
qv_ms, qv_sd, ls_ms, ls_sd = map(float, sys.argv[2:6])
qv_kib, qv_base_kib, ls_kib = map(int, sys.argv[6:9])
print("qv read+sort+paint: %8.1f ms +- %.1f" % (qv_ms, qv_sd))
print("ls -l:              %8.1f ms +- %.1f" % (ls_ms, ls_sd))
print("ratio qv / ls -l:   %8.2f   (target: at most 0.80)" % (qv_ms / ls_ms))
print("peak memory qv:     %8d KiB = %d bytes per entry; %d bytes per entry above an empty directory's %d KiB"
      % (qv_kib, qv_kib * 1024 // n, (qv_kib - qv_base_kib) * 1024 // n, qv_base_kib))
print("peak memory ls -l:  %8d KiB = %d bytes per entry   (target for qv: under 300)" % (ls_kib, ls_kib * 1024 // n))
EOF
