#!/usr/bin/env bash
# Browsing with the mouse: a double click enters a directory, right clicks
# tag two files and the status line adds them up, a double click on ".."
# goes back with the cursor on the directory left, and the wheel moves the
# cursor.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
mkdir -p "$E2E_WORK/docs" "$E2E_WORK/src"
head -c 1000 /dev/zero >"$E2E_WORK/src/a.c"
head -c 200 /dev/zero >"$E2E_WORK/src/b.c"
head -c 30 /dev/zero >"$E2E_WORK/src/c.c"
e2e_start_qv -l "$E2E_WORK" -r "$E2E_WORK"
e2e_wait_screen "UP-DIR"

# The window is the grid of cells: a cell's centre in window pixels.
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
read -r _ cols rows <<<"$(e2e_size)"
click_cell() {  # click_cell COLUMN ROW BUTTON [REPEAT]
  local x=$(((2 * $1 + 1) * WIDTH / (2 * cols))) y=$(((2 * $2 + 1) * HEIGHT / (2 * rows)))
  xdotool mousemove --window "$E2E_WINDOW" "$x" "$y" click --repeat "${4:-1}" --delay 60 "$3" ||
    e2e_fail "xdotool click at cell $1,$2 failed"
}
left_half() { local row; row=$(e2e_row "$1"); echo "${row:1:38}"; }
status_line() { left_half $((rows - 4)); }

# Rows: 1 "..", 2 docs, 3 src.
click_cell 5 3 1 2
e2e_wait_row 0 "/src"
e2e_wait_row_starts 23 "$E2E_WORK/src>"
# Rows: 1 "..", 2 a.c, 3 b.c, 4 c.c.
click_cell 5 2 3
click_cell 5 4 3
e2e_wait_until "the status line to count two files" eval '[[ "$(status_line)" == *"1,030 bytes in 2 selected files"* ]]'
# Back up by a double click on "..": the cursor is on "src", which the
# status line names.
click_cell 5 1 1 2
e2e_wait_row 0 "$E2E_WORK "
e2e_wait_row_starts 23 "$E2E_WORK>"
names() { [[ "$(status_line)" == "$1 "* ]]; }
e2e_wait_until "the status line to name src" names src
# The wheel moves the cursor three entries, as far as the list goes.
click_cell 5 5 4
e2e_wait_until "the wheel to move the cursor up to '..'" names ..
click_cell 5 5 5
e2e_wait_until "the wheel to move the cursor down to src" names src
e2e_pass
