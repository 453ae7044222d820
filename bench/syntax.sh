#!/usr/bin/env bash
# Syntax colouring: a 100 MB C file coloured line by line through the
# highlighter, side by side with wc -l reading the same lines; and the
# viewer's End on a 1 GiB C file with highlighting on.
#
#     bench/syntax.sh BUILD_DIR [LINES_MIB [END_MIB]]
set -euo pipefail

build=${1:-build}
lines_mib=${2:-100}
end_mib=${3:-1024}
program=$build/bench/syntax_colour
[ -x "$program" ] || { echo "syntax_colour is not built in $build" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
definitions=$here/../data/qvsyntax.ini
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-syntax.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A C source of the usual mix: comments, strings with escapes, numbers,
# keywords, preprocessor lines.
cat >"$work/piece.c" <<'C'
/* Copies at most n bytes of src to dst and reports how many it copied.
 * The caller owns both buffers. */
#include <stddef.h>
#define LIMIT 0x1000

static size_t copy_bytes(char *dst, const char *src, size_t n)
{
	size_t i = 0;
	for (i = 0; i < n && i < LIMIT; ++i) {
		if (src[i] == '\0')
			break;  // stop at the terminator
		dst[i] = src[i];
	}
	printf("copied %zu bytes of \"%s\"\n", i, src);
	return i * 1 + 0;
}

C
# Grows the piece by doubling until it holds the size.
make_file() {
  local file=$1 mib=$2
  cp "$work/piece.c" "$file"
  while [ "$(stat -c %s "$file")" -lt $((mib * 1024 * 1024)) ]; do
    cat "$file" "$file" >"$file.next"
    mv "$file.next" "$file"
  done
  truncate -s $((mib * 1024 * 1024)) "$file"
  printf '\nreturn 0;\n' >>"$file"
}

file=$work/source.c
make_file "$file" "$lines_mib"
cat "$file" >/dev/null
echo "-- colouring $lines_mib MiB of C"
# Processor time beside elapsed time: the machine may be busy with others.
wc_times=$( { /usr/bin/time -f '%U %S %e' wc -l "$file" >/dev/null; } 2>&1 )
read -r user sys elapsed <<<"$wc_times"
echo "wc -l: $(echo "$user + $sys" | bc) s processor time ($elapsed s elapsed)"
"$program" lines "$definitions" "$file"

make_file "$file" "$end_mib"
cat "$file" >/dev/null
cp "$definitions" "$work/qvsyntax.ini"
echo "-- viewer End on $end_mib MiB of C"
"$program" end "$work/qv.ini" "$file"
