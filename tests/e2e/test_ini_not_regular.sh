#!/usr/bin/env bash
# An ini file that is no regular file: a FIFO must not hang the start, and
# a link to a device node must not be read, nor turned into a plain file by
# Shift-F9.  Each time the window opens with the defaults and a message,
# the save is refused with a message, and the node is still what it was.
. "$(dirname "$0")/lib.sh"

e2e_init "$1"

not_regular="Not a regular file"
save_failed="Saving the setup failed: $not_regular"

# qv INI_PATH: starts qv on the ini file, checks both messages, quits.
refuses_ini() {
  local ini=$1
  e2e_start_qv "$ini" -l "$E2E_WORK" -r "$E2E_WORK"
  e2e_wait_screen "$not_regular"
  e2e_screen_contains "$ini" || e2e_fail "the message does not name $ini"
  e2e_key Return
  e2e_wait_row_starts 23 "$E2E_WORK>"

  e2e_key shift+F9
  e2e_wait_screen "$save_failed"
  e2e_key Return
  no_message() { ! e2e_screen_contains "$save_failed"; }
  e2e_wait_until "the save message to go away" no_message

  e2e_key F10
  e2e_wait_screen "Are you sure you want to exit QV/L ?"
  e2e_type y
  e2e_wait_exit
  e2e_expect "exit status" "$E2E_STATUS" 0
}

fifo=$E2E_WORK/fifo.ini
mkfifo "$fifo" || e2e_fail "cannot make a FIFO"
expected_files="fifo.ini"
refuses_ini "$fifo"
[ -p "$fifo" ] || e2e_fail "the FIFO is no longer a FIFO"

node=$E2E_WORK/null-node
link=$E2E_WORK/device.ini
if mknod "$node" c 1 3 2>/dev/null; then
  ln -s "$node" "$link"
  refuses_ini "$link"
  [ -L "$link" ] || e2e_fail "the link is no longer a link"
  [ -c "$node" ] || e2e_fail "the device node is no longer a device node"
  [ "$(stat -c '%t:%T' "$node")" = "1:3" ] || e2e_fail "the device node changed"
  expected_files="device.ini fifo.ini null-node"
else
  echo "SKIP (part of $E2E_TEST): mknod is not permitted here, the device-node case did not run"
fi
# No file was made beside them (no temporary left, no my.ini written).
e2e_expect "files in the scratch directory" "$(cd "$E2E_WORK" && echo $(LC_ALL=C ls -A))" "$expected_files"

e2e_pass
