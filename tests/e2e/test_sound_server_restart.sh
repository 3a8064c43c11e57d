#!/usr/bin/env bash
# The sound server restarts under a playing album (a PulseAudio of the test's own, on a null sink,
# killed while a track plays): with either player the track waits for it, the screen and the media
# controls say so, nothing moves on and the resume file stays; once the server is back the same
# track plays on from where it stood, and a quit keeps that place.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_session_bus
NAME=org.mpris.MediaPlayer2.ondrel
PULSE_PID=""

start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load="module-null-sink sink_name=ondrel_e2e" --load=module-native-protocol-unix \
    >>"$E2E_DIR/pulse.log" 2>&1 &
  PULSE_PID=$!
  E2E_HELPERS+=("$PULSE_PID")
  local i
  for i in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "PulseAudio did not start: $(tail -n 5 "$E2E_DIR/pulse.log")"
}
kill_pulse() {
  kill -9 "$PULSE_PID"
  wait "$PULSE_PID" 2>/dev/null || true  # its status is that of the kill
}

mkdir -p "$HOME/.config/pulse" "$HOME/.config/mpv" "$HOME/.ondrel"
echo "autospawn = no" > "$HOME/.config/pulse/client.conf"  # a player must not start a server of its own
echo "ao=pulse" > "$HOME/.mplayer/config"
echo "ao=pulse" > "$HOME/.config/mpv/mpv.conf"
album "$HOME/Music/Artist/Only" "Artist" "Only" 2 30
start_pulse

for player in mplayer mpv; do
  printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\nplayer=%s\n' "$HOME" "$player" > "$HOME/.ondrel/ondrel.conf"
  rm -f "$HOME/.ondrel/resume.conf"
  start_app
  wait_window
  wait_log "About to draw control arrows"
  key Return
  wait_playing "Only/01.mp3"
  wait_mpris_status Playing
  # Three seconds into the track (the output may take a moment to open after the status says Playing).
  for i in $(seq 1 100); do
    [ "$(mpris_seconds)" -ge 3 ] && break
    sleep 0.1
  done
  mark=$(log_mark)
  kill_pulse
  wait_log "Playback: Sound output lost, waiting for it to come back" 8
  wait_mpris_status Paused
  held=$(mpris_seconds)
  [ "$held" -ge 2 ] && [ "$held" -le 6 ] || fail "$player: held at $held s, expected about 3 s"
  screenshot "$E2E_DIR/waiting-$player.png"
  sleep 2.5  # the server stays away for a while, and the player tries it meanwhile
  [ "$(pixel "$E2E_DIR/waiting-$player.png" 92 437)" = "120,120,120" ] ||
    fail "$player: the bar is $(pixel "$E2E_DIR/waiting-$player.png" 92 437) while waiting, expected grey"
  [ "$(mpris_seconds)" = "$held" ] || fail "$player: the position moved while nothing played"
  log_since "$mark" | grep -E "Album Finished Playing|PlayTrack|No track has played|Resume point removed" &&
    fail "$player: playback moved on while the output was away"
  [ -f "$HOME/.ondrel/resume.conf" ] || fail "$player: the resume file went with the output"
  pass "$player: the track waits for the output, and says so"

  start_pulse
  wait_log "Playback: Sound output back, playing on" 8
  wait_playing "Only/01.mp3"
  wait_mpris_status Playing
  sleep 1
  now=$(mpris_seconds)
  [ "$now" -ge "$held" ] && [ "$now" -le $((held + 4)) ] || fail "$player: at $now s after the return, held at $held s"
  key Escape
  wait_exit
  expect_status 0
  [ "$(resume_place "$HOME/.ondrel/resume.conf")" = "$(printf 'tracknum=0\nalbumplaying=1\nalbumname=Only')" ] ||
    fail "$player: resume file: $(cat "$HOME/.ondrel/resume.conf")"
  position=$(sed -n 's/^position=//p' "$HOME/.ondrel/resume.conf")
  [ "$position" -ge "$held" ] && [ "$position" -le $((held + 6)) ] || fail "$player: resume position $position s"
  pass "$player: the same track plays on where it stood once the server is back"
done
