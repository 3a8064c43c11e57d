#!/usr/bin/env bash
# A settings folder that cannot be written: the log says the settings cannot be
# saved, the music folder is found as usual and the program runs with the
# settings in memory, its sound output choice included.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 2 30
settings=$HOME/.ondrel
trap 'chattr -i "$settings" 2>/dev/null; e2e_cleanup' EXIT

# run_without_saving WHAT: one run that must not be able to write the settings.
run_without_saving() {
  local what=$1
  start_app
  wait_window
  wait_log "About to draw control arrows"
  grep -qxF "WriteConf: Unable to create $settings/ondrel.conf file" "$LOG" || fail "no line of its own for the failed write"
  expect_log "WriteConf: The settings cannot be saved, running with them in memory"
  expect_log "SeekDir: Starting scan for music at $HOME/Music"
  expect_log "Album Count: 1"
  expect_log "Audio output set to default"
  key Return
  wait_playing "Band/Album/01.mp3" 20
  click 20 15     # help
  wait_log "action: help"
  click 540 270   # Bluetooth, kept in memory
  wait_log "action: BLUETOOTH"
  click 380 420   # OK: the choice in memory differs from the one in use
  wait_log "Audio Selection Changed: bluetooth"
  key Escape
  wait_exit
  expect_status 0
  pass "$what"
}

echo "not a folder" > "$settings"
run_without_saving "settings folder name taken by a file"
[ "$(cat "$settings")" = "not a folder" ] || fail "the file in its place changed"

rm "$settings"
mkdir "$settings"
if [ "$(id -u)" = 0 ]; then
  # Permissions do not stop root; an immutable folder does, where the file system has the flag.
  chattr +i "$settings" 2>/dev/null || { echo "skip: no immutable folders here"; exit 0; }
else
  chmod 555 "$settings"
fi
run_without_saving "read-only settings folder without a settings file"
[ -z "$(ls -A "$settings")" ] || fail "something was written: $(ls -A "$settings")"
chattr -i "$settings" 2>/dev/null
chmod 755 "$settings"
