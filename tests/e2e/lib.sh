# End-to-end harness: runs the real qv binary on its own Xvfb display, types
# into it with xdotool and reads the screen back from QV_SCREEN_DUMP.
#
# A test sources this file and calls, in order:
#   e2e_init "$1"                   # $1: the qv binary (ctest passes it)
#   e2e_start_qv [qv arguments...]  # window up, focused, first screen dumped
#   e2e_type / e2e_key / e2e_keydown / e2e_keyup
#   e2e_wait_row ROW TEXT           # waits until screen row ROW contains TEXT
#   e2e_wait_screen TEXT            # ... until any row contains TEXT
#   e2e_close_window; e2e_wait_exit # then check $E2E_STATUS
#   e2e_pass
# Any failed wait prints what was expected and the screen, and ends the test
# with status 1. Every process the harness started is killed on exit.

set -u
# Tests cut screen rows by character, whatever locale CI runs in.
export LC_ALL=C.UTF-8

E2E_TIMEOUT=${E2E_TIMEOUT:-30}   # seconds any single wait may take
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TEST=$(basename "$0" .sh)
E2E_TMP=""
E2E_XVFB_PID=""
E2E_QV_PID=""
E2E_WINDOW=""
E2E_STATUS=""

e2e_cleanup() {
  local pid
  for pid in "$E2E_QV_PID" "$E2E_XVFB_PID"; do
    [ -n "$pid" ] || continue
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  done
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
}

# Prints the reason, the last screen and the program's error output; exits 1.
e2e_fail() {
  echo "FAIL ($E2E_TEST): $*" >&2
  if [ -n "$E2E_TMP" ] && [ -s "$E2E_TMP/screen" ]; then
    echo "--- last screen dump ---" >&2
    e2e_screen >&2
  fi
  if [ -n "$E2E_TMP" ] && [ -s "$E2E_TMP/qv.err" ]; then
    echo "--- qv stderr ---" >&2
    tail -n 40 "$E2E_TMP/qv.err" >&2
  fi
  exit 1
}

e2e_pass() {
  echo "PASS ($E2E_TEST)"
  exit 0
}

# Polls until the command succeeds; fails the test with DESCRIPTION after
# E2E_TIMEOUT seconds.  Usage: e2e_wait_until DESCRIPTION COMMAND [ARGS...]
e2e_wait_until() {
  local what=$1; shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for $what"
    sleep 0.05
  done
}

e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
  done
}

e2e_init() {
  [ $# -ge 1 ] && [ -x "$1" ] || { echo "usage: $0 PATH_TO_QV" >&2; exit 2; }
  E2E_QV=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  e2e_need Xvfb xdotool cc
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qv-e2e.XXXXXX") || e2e_fail "cannot make a scratch directory"
  # Its real path, as qv shows its working directory.
  E2E_TMP=$(cd -- "$E2E_TMP" && pwd -P) || e2e_fail "cannot enter the scratch directory"
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM
  mkdir -p "$E2E_TMP/home" "$E2E_TMP/work"
  E2E_HOME=$E2E_TMP/home
  E2E_WORK=$E2E_TMP/work
  E2E_DUMP=$E2E_TMP/screen
  e2e_start_xvfb
}

# Each test has a server of its own, so tests may run in parallel: Xvfb
# picks a free display itself and reports it through a pipe once it accepts
# connections (the read ends early if Xvfb dies first).
e2e_start_xvfb() {
  local report=$E2E_TMP/display display
  mkfifo "$report"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$report" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  read -r -t "$E2E_TIMEOUT" display <"$report" && [ -n "$display" ] ||
    e2e_fail "Xvfb reported no display: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$display"
}

e2e_dumped() { [ -s "$E2E_DUMP" ]; }

e2e_start_qv() {
  rm -f "$E2E_DUMP"
  (cd "$E2E_WORK" &&
    exec env HOME="$E2E_HOME" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
      GTK_IM_MODULE=gtk-im-context-simple QV_SCREEN_DUMP="$E2E_DUMP" \
      "$E2E_QV" "$@") >"$E2E_TMP/qv.out" 2>"$E2E_TMP/qv.err" &
  E2E_QV_PID=$!
  E2E_WINDOW=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --pid "$E2E_QV_PID" 2>/dev/null | head -n 1)
  [ -n "$E2E_WINDOW" ] || e2e_fail "no window of qv (pid $E2E_QV_PID) appeared"
  # No window manager runs, so nobody else gives the window the focus.
  xdotool windowfocus --sync "$E2E_WINDOW" || e2e_fail "cannot focus window $E2E_WINDOW"
  e2e_wait_until "the first screen dump" e2e_dumped
}

# Screen access. Rows count from 0, as on the screen.
e2e_screen() { cat "$E2E_DUMP"; }
e2e_cursor() { sed -n 1p "$E2E_DUMP"; }
e2e_size() { sed -n 2p "$E2E_DUMP"; }
e2e_rows() { e2e_size | awk '{print $3}'; }
e2e_row() { sed -n "$(($1 + 3))p" "$E2E_DUMP"; }
e2e_attr_row() { sed -n "$(($1 + 3 + $(e2e_rows)))p" "$E2E_DUMP"; }

e2e_row_contains() { [[ "$(e2e_row "$1")" == *"$2"* ]]; }
e2e_screen_contains() { head -n "$(($(e2e_rows) + 2))" "$E2E_DUMP" | tail -n +3 | grep -qF -- "$1"; }
e2e_row_starts() { [[ "$(e2e_row "$1")" == "$2"* ]]; }

# e2e_wait_row ROW TEXT: ROW contains TEXT.
e2e_wait_row() {
  e2e_wait_until "row $1 to contain '$2'" e2e_row_contains "$1" "$2"
}

# e2e_wait_screen TEXT: some row contains TEXT.
e2e_wait_screen() {
  e2e_wait_until "the screen to show '$1'" e2e_screen_contains "$1"
}

# e2e_wait_row_starts ROW TEXT: ROW begins with TEXT.
e2e_wait_row_starts() {
  e2e_wait_until "row $1 to start with '$2'" e2e_row_starts "$1" "$2"
}

# e2e_expect DESCRIPTION ACTUAL EXPECTED: an immediate comparison.
e2e_expect() {
  [ "$2" == "$3" ] || e2e_fail "$1: expected '$3', got '$2'"
}

# Input goes through XTEST to the focused window, as a real keyboard's would.
e2e_type() { xdotool type --delay 30 -- "$1" || e2e_fail "xdotool type failed"; }
e2e_key() { xdotool key --delay 30 "$@" || e2e_fail "xdotool key $* failed"; }
e2e_keydown() { xdotool keydown "$@" || e2e_fail "xdotool keydown $* failed"; }
e2e_keyup() { xdotool keyup "$@" || e2e_fail "xdotool keyup $* failed"; }

# Closes the window as a window manager would: WM_DELETE_WINDOW.
e2e_close_window() {
  local helper=$E2E_TMP/wm_delete
  if [ ! -x "$helper" ]; then
    cc -o "$helper" "$E2E_HERE/wm_delete.c" -lX11 || e2e_fail "cannot build wm_delete"
  fi
  "$helper" "$E2E_WINDOW" || e2e_fail "cannot send WM_DELETE_WINDOW to $E2E_WINDOW"
}

e2e_qv_gone() { ! kill -0 "$E2E_QV_PID" 2>/dev/null; }

# Waits for qv to end and puts its exit status in E2E_STATUS.
e2e_wait_exit() {
  e2e_wait_until "qv to exit" e2e_qv_gone
  wait "$E2E_QV_PID"
  E2E_STATUS=$?
  E2E_QV_PID=""
}
