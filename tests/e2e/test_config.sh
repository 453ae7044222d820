#!/usr/bin/env bash
# A hand-written ini file changes the running program (screen rows, clock),
# and AutoSave writes the configuration back at exit in the ini format.
. "$(dirname "$0")/lib.sh"

e2e_init "$1"

ini_dir=$E2E_HOME/.qvl
ini=$ini_dir/qv.ini
mkdir -m 700 "$ini_dir"
# Confirmations=8 switches the quit question off.
printf 'Clock=on\nAutoSave=on\nLines=30\nConfirmations=8\n[Environment]\nQV_E2E=$HOME/x\n' >"$ini"

e2e_start_qv

e2e_expect "screen rows from Lines=30" "$(e2e_rows)" 30
clock_shown() { [[ "$(e2e_row 0)" =~ [\ 1][0-9][:\ ][0-5][0-9][ap]$ ]]; }
e2e_wait_until "the clock at the right end of row 0" clock_shown

e2e_key F10
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

[ -f "$ini" ] || e2e_fail "the ini file is gone"
left=$(ls -A "$ini_dir")
e2e_expect "files beside the saved ini file" "$left" "qv.ini"
for line in 'Clock=on' 'AutoSave=on' 'Lines=30' 'Confirmations=8' 'QV_E2E=$HOME/x' 'FontSize=12' \
  'Colours=27 48 30 62 26 32 7 112 79 48 3 63 48 15 14 7 27 48 ' 'Extract=unzip --z' 'Compress=tar -rf'; do
  grep -qxF "$line"$'\r' "$ini" || e2e_fail "saved file lacks the line '$line'"
done
if grep -q $'[^\r]$' "$ini" || grep -qx '' "$ini"; then
  e2e_fail "saved file has lines that do not end in CR LF"
fi
sections=$(grep -n '^\[' "$ini" | tr -d '\r' | cut -d: -f2- | tr '\n' ' ')
e2e_expect "section order" "$sections" \
  "[Associations] [Viewer Associations] [Editor Associations] [Colours] [Directory Colours] [Environment] [Archiver:ZIP] [Archiver:RAR] [Archiver:LHARC] [Archiver:ARJ] [Archiver:ACE] [Archiver:HA] [Archiver:GZIP] [Archiver:TAR] [Archiver:7ZIP] [Archiver:BZIP2] [General Options] "

e2e_pass
