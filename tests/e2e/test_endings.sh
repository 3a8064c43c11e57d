#!/usr/bin/env bash
# However the program ends, its MPlayer ends with it within two seconds, and the user's place is
# saved wherever the ending leaves time for it: SIGKILL; standard output a pipe that closes (as
# in `ondrel | head`); SIGHUP (its terminal closed); the X server gone while playing.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 3 30
RESUME="$HOME/.ondrel/resume.conf"

# The second track of the album plays; MPLAYER_PID is the program's MPlayer.
play_second_track() {
  wait_window
  wait_log "About to draw control arrows"
  key Return
  wait_playing "Alpha/One/01.mp3"
  key Down
  wait_playing "Alpha/One/02.mp3"
  MPLAYER_PID=$(pgrep -P "$APP_PID" -x mplayer)
  [ -n "$MPLAYER_PID" ] || fail "no MPlayer of the program"
}

# A process that has ended but not been collected yet counts as gone.
running() { [ -e "/proc/$1" ] && ! grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }

expect_mplayer_gone() {
  local i
  for i in $(seq 1 20); do
    running "$MPLAYER_PID" || { MPLAYER_PID=""; return 0; }
    sleep 0.1
  done
  fail "MPlayer $MPLAYER_PID still runs two seconds after the program ended ($1)"
}

expect_resume_second_track() {
  # The place to the track; the fourth line holds the second within it.
  [ "$(head -n 3 "$RESUME" 2>/dev/null)" = "$(printf 'tracknum=1\nalbumplaying=1\nalbumname=One')" ] ||
    fail "resume file after $1: $(cat "$RESUME" 2>&1)"
}

# SIGKILL: nothing of the program runs any more, so only its MPlayer can be checked.
start_app
play_second_track
kill -KILL "$APP_PID"
wait_exit
expect_status 137
expect_mplayer_gone "SIGKILL"
pass "SIGKILL: MPlayer ended with the program"

# Standard output into a reader that stops reading after the album started: the log lines after it
# go nowhere, and the program plays on, answers keys and quits normally.
rm -f "$RESUME"
mkfifo "$E2E_DIR/out"
sed -u '/PlayAlbum: Playing album from start/q' < "$E2E_DIR/out" > "$LOG" &
(cd "$ONDREL_SOURCE_DIR" && exec "$ONDREL_BIN") > "$E2E_DIR/out" 2> "$E2E_DIR/stderr" &
APP_PID=$!
play_second_track
key Escape
wait_exit
expect_status 0
expect_resume_second_track "quitting with a closed output"
expect_mplayer_gone "closed output"
pass "closed standard output: log lines dropped, the program carried on and quit normally"

# SIGHUP ends the program like SIGTERM or the close button.
rm -f "$RESUME"
start_app
play_second_track
kill -HUP "$APP_PID"
wait_exit
expect_status 0
expect_log "Exit Status: 2"
expect_log "Unloading mplayer process"
expect_resume_second_track "SIGHUP"
expect_mplayer_gone "SIGHUP"
pass "SIGHUP: resume file written, MPlayer ended"

# The X server goes away while playing (a logout): the place is saved and MPlayer ended before
# the program exits with Xlib's report.
rm -f "$RESUME"
start_app
play_second_track
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
wait_exit
expect_status 1
expect_log "X connection lost: saving the resume file and ending mplayer"
expect_log "Exit Status: 2"
expect_resume_second_track "losing the X server"
expect_mplayer_gone "X server lost"
pass "X server lost: resume file written, MPlayer ended"
