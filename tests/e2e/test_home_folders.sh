#!/usr/bin/env bash
# Any home folder: names the shell has to quote are used exactly, with no junk
# folder beside them; without HOME, or with an empty one, the user database's
# home folder holds the settings and is searched for the music folder.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$E2E_DIR/album" "Band" "Album" 1
homes=$E2E_DIR/homes
mkdir -p "$homes"

# a_home FOLDER: a home folder with the album in its Music folder and null audio for MPlayer.
a_home() {
  mkdir -p "$1/Music/Band" "$1/.mplayer"
  cp -r "$E2E_DIR/album" "$1/Music/Band/Album"
  echo "ao=null" > "$1/.mplayer/config"
}

# expect_first_start WHAT HOME: the run wrote its settings under HOME and found HOME's music.
expect_first_start() {
  local what=$1 home=$2
  wait_window
  wait_log "About to draw control arrows"
  expect_log "Album Count: 1"
  expect_log "SeekDir: Starting scan for music at $home/Music"
  local conf=$home/.ondrel/ondrel.conf
  [ -f "$conf" ] || fail "$what: no settings file at $conf"
  [ "$(cat "$conf")" = "$(printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\n' "$home")" ] ||
    fail "$what: settings file: $(cat "$conf")"
  key Escape
  wait_exit
  expect_status 0
  [ -e "$ONDREL_SOURCE_DIR/ondrel.conf" ] && { rm -f "$ONDREL_SOURCE_DIR/ondrel.conf"; fail "$what: settings in the working folder"; }
  pass "$what"
}

for name in "o'neil" "it's 'quoted'" 'a "b" $c `d` \e' "tab	and  spaces" "Bj$(printf '\xc3\xb6')rk"; do
  home=$homes/$name
  a_home "$home"
  export HOME=$home
  start_app
  expect_first_start "home folder $name" "$home"
  [ "$(ls -A "$homes")" = "$name" ] || fail "$name: folders beside the home folder: $(ls -A "$homes")"
  expect_log "confprefix1: HOME="
  expect_log "FindMusicDir3: $home/Music"
  rm -rf "$home"
done

userhome=$E2E_DIR/user-database-home
a_home "$userhome"
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
for how in empty unset; do
  rm -rf "$userhome/.ondrel"
  if [ "$how" = empty ]; then export HOME=""; else unset HOME; fi
  LD_PRELOAD=$FAKE_USERDB ONDREL_TEST_USER_HOME=$userhome ASAN_OPTIONS=$asan start_app
  expect_first_start "HOME $how: the user database's home folder" "$userhome"
done
