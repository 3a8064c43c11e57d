#!/usr/bin/env bash
# Settings files as editors and people leave them: Windows line ends, blanks after
# the path and around "=", and "~/" for the home folder. Each keeps its music
# folder and its sound output, and the file is left exactly as the user wrote it.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 1
album "$HOME/Other/Band/Record" "Band" "Record" 1
mkdir -p "$HOME/.ondrel"
conf=$HOME/.ondrel/ondrel.conf

# what | file content | the folder scanned | the sound output
cases=(
  "Windows line ends|touchscreen=no\r\nmusicdir=$HOME/Music\r\naudio=digital\r\n|$HOME/Music|digital"
  "blanks after the path|touchscreen=no\nmusicdir=$HOME/Music \t\naudio=bluetooth  \n|$HOME/Music|bluetooth"
  "blanks around '='|touchscreen = no\nmusicdir = $HOME/Music\naudio = digital\n|$HOME/Music|digital"
  "a path under ~/|touchscreen=no\nmusicdir=~/Other\naudio=default\n|$HOME/Other|default"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what content folder output <<< "$c"
  printf "$content" > "$conf"
  cp "$conf" "$E2E_DIR/conf-before"
  start_app
  wait_window
  wait_log "About to draw control arrows"
  expect_no_log "Removing ondrel.conf"
  expect_no_log "FindMusicDir"
  expect_log "SeekDir: Starting scan for music at $folder"
  expect_log "Album Count: 1"
  expect_log "Audio output set to $output"
  cmp -s "$conf" "$E2E_DIR/conf-before" || fail "$what: settings file rewritten: $(od -c "$conf" | head)"
  key Escape
  wait_exit
  expect_status 0
  pass "$what"
done

# Ticking another sound output writes the three lines as the program always writes them.
printf 'touchscreen = no \r\nmusicdir = ~/Other\r\naudio = default\r\n' > "$conf"
start_app
wait_window
wait_log "About to draw control arrows"
click 20 15     # help
wait_log "action: help"
click 540 270   # Bluetooth
wait_log "action: BLUETOOTH"
[ "$(cat "$conf")" = "$(printf 'touchscreen=no\nmusicdir=~/Other\naudio=bluetooth\n')" ] ||
  fail "rewritten settings file: $(od -c "$conf" | head)"
key Escape
wait_exit
expect_status 0
pass "a rewrite gives the plain three lines"
