#!/usr/bin/env bash
# Listing large archives: qv entering a ZIP, a TAR and a 7z archive in a
# panel until it shows the archive's root (bench/archive_list.cpp) against
# `unzip -l`, `tar tf` and `7z l` on the same files, side by side in one
# run.  Prints the times, the ratios, and qv's memory per member beyond
# the names it keeps.
#
#     bench/archive.sh BUILD_DIR [MEMBERS]
#
# MEMBERS defaults to 100000.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

build=${1:-build}
members=${2:-100000}
program=$build/bench/archive_list
[ -x "$program" ] || { echo "archive_list is not built in $build" >&2; exit 1; }
for tool in zip unzip tar 7z; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)" >&2; exit 1; }
done
program=$(cd "$(dirname "$program")" && pwd)/archive_list

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-archive.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Members in 1000 directories of a few levels, names of mixed lengths and
# scripts, a few bytes of text each.  Prints the bytes qv keeps for the
# names: each directory once and each name, as wide characters with their
# terminators.
make_tree() {
  python3 - "$1" "$2" <<'EOF'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(11)
words = ["report", "photo", "IMG", "data", "backup", "Notes", "readme", "track", "invoice",
         "draft", "config", "log", "résumé", "größe", "снимок", "写真", "x"]
extensions = ["txt", "jpg", "c", "h", "cpp", "log", "pdf", "json", ""]
directories = ["/".join(random.choice(words) + "%d" % (d * 7 + level) for level in range(1 + d % 3))
               for d in range(1000)]
name_bytes = sum((len(d) + 1) * 4 for d in set(directories))
for i in range(count):
    directory = directories[i % len(directories)]
    name = "%s_%06d" % (random.choice(words), i)
    ext = random.choice(extensions)
    if ext:
        name += "." + ext
    os.makedirs(os.path.join(root, directory), exist_ok=True)
    with open(os.path.join(root, directory, name), "w") as f:
        f.write(name[: i % 17])
    name_bytes += (len(name) + 1) * 4
print(name_bytes)
EOF
}

bench_choose_scheduling
echo "-- making $members members"
name_bytes=$(make_tree "$work/tree" "$members")
(cd "$work/tree" && zip -q -r ../big.zip . && tar cf ../big.tar . && 7z a -bd -bso0 ../big.7z . >/dev/null)
mkdir "$work/one" && echo x >"$work/one/file"
(cd "$work/one" && zip -q ../one.zip file && tar cf ../one.tar file && 7z a -bd -bso0 ../one.7z file >/dev/null)
ls -l "$work"/big.* | awk '{print "   " $5 " bytes  " $NF}'

runs=7
for kind in zip tar 7z; do
  case $kind in
    zip) tool="unzip|-l" ;;
    tar) tool="tar|tf" ;;
    7z) tool="7z|l" ;;
  esac
  archive=$work/big.$kind
  "$program" "$archive" >/dev/null
  {
    read -r qv_ms qv_sd qv_cpu
    read -r tool_ms tool_sd tool_cpu
  } < <(bench_side_by_side "$runs" "$archive" "$BENCH_PREFIX$program" "$BENCH_PREFIX$tool")
  qv_kib=$(bench_peak_kib "$program" "$archive")
  base_kib=$(bench_peak_kib "$program" "$work/one.$kind")
  python3 - "$kind" "${tool//|/ }" "$members" "$name_bytes" "$qv_ms" "$qv_sd" "$qv_cpu" "$tool_ms" "$tool_sd" \
    "$tool_cpu" "$qv_kib" "$base_kib" <<'EOF'
import sys
kind, tool = sys.argv[1], sys.argv[2]
members, name_bytes = int(sys.argv[3]), int(sys.argv[4])
qv_ms, qv_sd, qv_cpu, tool_ms, tool_sd, tool_cpu = map(float, sys.argv[5:11])
qv_kib, base_kib = map(int, sys.argv[11:13])
above = (qv_kib - base_kib) * 1024
print("-- %s, %d members (%d runs of each, side by side)" % (kind.upper(), members, 7))
print("                    wall (median +- spread)    CPU")
print("qv enter + root: %8.1f ms +- %6.1f   %8.1f ms" % (qv_ms, qv_sd, qv_cpu))
print("%-15s %8.1f ms +- %6.1f   %8.1f ms" % (tool + ":", tool_ms, tool_sd, tool_cpu))
print("ratio qv / %s: %.2f   (target: at most 1.0; CPU %.2f)" % (tool, qv_ms / tool_ms, qv_cpu / tool_cpu))
print("peak memory qv:  %d KiB, %d KiB above a one-member archive: %d bytes per member, "
      "%d beyond the names (%d bytes of names; target: under 200)"
      % (qv_kib, qv_kib - base_kib, above // members, (above - name_bytes) // members, name_bytes))
EOF
done
