#!/usr/bin/env bash
# The editor on a source file of about 100 MB and 2.5 million lines:
# opening it to the first page side by side with wc -l, saving it unchanged
# side by side with cp, and a key typed on line 2,000,000 until the screen
# shows it.
#
#     bench/editor.sh BUILD_DIR [SIZE_IN_MB]
set -euo pipefail

build=${1:-build}
program=$build/bench/editor
[ -x "$program" ] || { echo "editor is not built in $build" >&2; exit 1; }
mb=${2:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-editor.XXXXXX")
trap 'rm -rf "$work"' EXIT

file=$work/source.c
# Lines of 39 bytes on average, like source code: indented, one empty.
{ yes $'    total += compute(values[index], 17);\n\n\tif (ready && count > limit && !stopped && !failed)\n        return next(state, "done", count + 1, limit, total);' ||
  true; } | head -c $((mb * 1000 * 1000)) >"$file"
# The file is in the page cache for every side.
cat "$file" >/dev/null
echo "-- $(wc -l <"$file") lines, $(($(stat -c %s "$file") / 1000000)) MB"
seconds=$( { /usr/bin/time -f %e wc -l "$file" >/dev/null; } 2>&1 )
echo "wc -l: $seconds s"
seconds=$( { /usr/bin/time -f %e cp "$file" "$work/copy.c"; } 2>&1 )
echo "cp: $seconds s"
rm -f "$work/copy.c"
# The editor's save waits until the new file is on the disk before it
# renames it over the old one; so does this copy.
seconds=$( { /usr/bin/time -f %e sh -c 'cp "$1" "$2" && sync "$2"' sh "$file" "$work/copy.c"; } 2>&1 )
echo "cp and sync: $seconds s"
rm -f "$work/copy.c"
before=$(md5sum <"$file")
"$program" "$file" 2000000
[ "$(md5sum <"$file")" = "$before" ] || { echo "the saved file differs" >&2; exit 1; }
