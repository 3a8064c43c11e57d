#!/usr/bin/env bash
# A seek while paused, with MPlayer and with mpv: the desktop's SetPosition and a click on the bar
# move the paused track at once. The position the desktop reads, the red bar and the resume file
# written at a quit while paused follow the seek; the track stays paused, and plays on from the new
# place.
source "$(dirname "$0")/lib.sh"
e2e_begin
mkdir -p "$HOME/.config/mpv" "$HOME/.ondrel"
echo "ao=null" > "$HOME/.config/mpv/mpv.conf"
album "$HOME/Music/Band/Long" "Band" "Long" 1 30
start_session_bus
NAME=org.mpris.MediaPlayer2.ondrel
TRACK=/org/ondrel/Ondrel/album/1/track/0
# wait_seconds LOW HIGH: until the position lies in LOW ... HIGH (3 s).
wait_seconds() {
  local now="" i
  for i in $(seq 1 30); do
    now=$(mpris_seconds)
    [ -n "$now" ] && [ "$now" -ge "$1" ] && [ "$now" -le "$2" ] && return 0
    sleep 0.1
  done
  fail "position $now, expected $1 ... $2 s"
}

for player in mplayer mpv; do
  rm -f "$HOME/.ondrel/resume.conf"
  printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\nplayer=%s\n' "$HOME" "$player" > "$HOME/.ondrel/ondrel.conf"
  start_app
  wait_window
  wait_log "MPRIS: Offered on the session bus as $NAME"
  wait_log "About to draw control arrows"
  key Return
  wait_playing "Long/01.mp3"
  wait_seconds 1 5
  key space
  wait_mpris_status Paused

  timeout 10 busctl --user call "$NAME" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player SetPosition ox \
    "$TRACK" 20000000 >/dev/null || fail "SetPosition failed"
  wait_seconds 20 20
  sleep 1
  [ "$(mpris_seconds)" = 20 ] || fail "$player: the paused track moved on to $(mpris_seconds) s"
  [ "$(mpris_property PlaybackStatus)" = 's "Paused"' ] || fail "$player: SetPosition un-paused the track"
  key space
  wait_mpris_status Playing
  wait_seconds 21 24
  pass "$player: SetPosition while paused is the position at once, and play goes on from there"

  key space
  wait_mpris_status Paused
  click 301 437                             # a third of the bar: 10 s of 30
  wait_log "Percent Clicked: "
  wait_seconds 10 10
  [ "$(mpris_property PlaybackStatus)" = 's "Paused"' ] || fail "$player: the click un-paused the track"
  screenshot "$E2E_DIR/paused-$player.png"
  [ "$(pixel "$E2E_DIR/paused-$player.png" 290 437)" = "200,0,0" ] ||
    fail "$player: no red bar up to the new place: $(pixel "$E2E_DIR/paused-$player.png" 290 437)"
  [ "$(pixel "$E2E_DIR/paused-$player.png" 320 437)" = "0,0,0" ] ||
    fail "$player: the bar beyond the new place is not erased: $(pixel "$E2E_DIR/paused-$player.png" 320 437)"
  key Escape
  wait_exit
  expect_status 0
  [ "$(tail -n 1 "$HOME/.ondrel/resume.conf")" = "position=10" ] ||
    fail "$player: resume file after a quit while paused: $(cat "$HOME/.ondrel/resume.conf")"
  pass "$player: a click on the bar while paused shows, publishes and keeps the new place"
done
