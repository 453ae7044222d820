#!/usr/bin/env bash
# The editor and the system clipboard: Ctrl-V pastes what another program
# placed there, and Ctrl-C places the selected lines there for other
# programs.  The other program is a small Tk client (Python's tkinter).
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_need python3
python3 -c 'import tkinter' 2>/dev/null || e2e_fail "python3 has no tkinter"

cat >"$E2E_TMP/owner.py" <<'PY'
import sys, tkinter
root = tkinter.Tk()
root.withdraw()
root.clipboard_clear()
root.clipboard_append(sys.argv[1])
root.update()
open(sys.argv[2], "w").close()
root.mainloop()
PY
cat >"$E2E_TMP/reader.py" <<'PY'
import tkinter
root = tkinter.Tk()
root.withdraw()
try:
    print(root.clipboard_get(), end="")
except tkinter.TclError:
    pass
PY

python3 "$E2E_TMP/owner.py" "from outside" "$E2E_TMP/owner-ready" 2>/dev/null &
owner=$!
e2e_wait_until "the other program to own the clipboard" test -e "$E2E_TMP/owner-ready"

printf 'first line\nsecond line\n' >"$E2E_WORK/notes.txt"
e2e_start_qv -e notes.txt
e2e_wait_row 1 "first line"
e2e_key ctrl+v
e2e_wait_row 1 "from outsidefirst line"
e2e_key ctrl+a ctrl+c
clipboard() { python3 "$E2E_TMP/reader.py" 2>/dev/null; }
copied() { [ "$(clipboard)" = "$(printf 'from outsidefirst line\nsecond line')" ]; }
e2e_wait_until "the copied text on the system clipboard" copied
kill "$owner" 2>/dev/null
wait "$owner" 2>/dev/null
e2e_key shift+F10
e2e_wait_exit
e2e_expect "file saved" "$(cat "$E2E_WORK/notes.txt")" "$(printf 'from outsidefirst line\nsecond line')"
e2e_pass
