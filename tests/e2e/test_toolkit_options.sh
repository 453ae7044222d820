#!/usr/bin/env bash
# GTK's standard options reach GTK: with no DISPLAY in its environment qv
# opens its window on the display named by --display, under the name and
# class given, and qv's own options beside them still work.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Started through a script that drops DISPLAY; exec keeps the process id
# the harness looks the window up by.
real_qv=$E2E_QV
E2E_QV=$E2E_TMP/qv-without-display
printf '#!/bin/sh\nunset DISPLAY\nexec "%s" "$@"\n' "$real_qv" >"$E2E_QV"
chmod +x "$E2E_QV"

mkdir "$E2E_WORK/left"
e2e_start_qv --display "$DISPLAY" --sync --name=qvname --class QvClass -l left

row0=$(e2e_row 0)
[[ "${row0:0:40}" == *" $E2E_WORK/left "* ]] || e2e_fail "left panel title: $row0"
class=$(xprop -id "$E2E_WINDOW" WM_CLASS)
e2e_expect "window class" "$class" 'WM_CLASS(STRING) = "qvname", "QvClass"'
e2e_pass
