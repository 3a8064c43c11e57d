#!/usr/bin/env bash
# The sleep timer's key steps through its choices, shown left of the bar while set; set to the end of
# the album, the album plays out (fading), the next album is paused at its start with the place kept,
# and the next start of the program has no timer set.
source "$(dirname "$0")/lib.sh"
e2e_begin
track "$HOME/Music/Band/Album" "01.mp3" "Short" "Band" "Album" 1 2
track "$HOME/Music/Band/Album" "02.mp3" "Last" "Band" "Album" 2 14
album "$HOME/Music/Cand/Next" "Cand" "Next" 2 20

# The label's place: below the eject button, left of the bar.
label_area() { screenshot "$E2E_DIR/shot.png"; convert "$E2E_DIR/shot.png" -crop 86x32+2+424 +repage "$1"; }
same_area() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

start_app
wait_window
wait_log "About to draw control arrows"
sleep 0.5
label_area "$E2E_DIR/off.png"
key BackSpace
wait_log "Sleep timer: 15 min"
sleep 0.3
label_area "$E2E_DIR/on.png"
same_area "$E2E_DIR/off.png" "$E2E_DIR/on.png" && fail "no label shown for the timer"
for choice in "30 min" "45 min" "60 min" "90 min" "at the end of the album" "off"; do
  key BackSpace
  wait_log "Sleep timer: $choice"
done
sleep 0.3
label_area "$E2E_DIR/off-again.png"
same_area "$E2E_DIR/off.png" "$E2E_DIR/off-again.png" || fail "the label stayed after the timer was turned off"
pass "the key steps through off, 15 ... 90 min, the end of the album, off; the label shows while set"

key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
wait_log_count "Sleep timer: at the end of the album" 2
key Return
wait_playing "Band/Album/01.mp3"
wait_playing "Band/Album/02.mp3"
wait_log "Sleep timer: paused" 30
expect_log "Next Album Selected:2"
wait_playing "Cand/Next/01.mp3"
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=0\nalbumplaying=2\nalbumname=Next')" ] || fail "resume file: $resume"
# Three seconds later it still stands at its start: the place written at quit.
sleep 3
key Escape
wait_exit
expect_status 0
expect_log "Exit Status: 3"
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$(tail -n 1 "$HOME/.ondrel/resume.conf")" = "position=0" ] || fail "the paused album moved on: $(cat "$HOME/.ondrel/resume.conf")"
pass "at the album's end the next album waits paused at its start, its place kept"

start_app
wait_window
wait_log "PlayAlbum: Resuming album from 0"
sleep 0.5
label_area "$E2E_DIR/restarted.png"
same_area "$E2E_DIR/off.png" "$E2E_DIR/restarted.png" || fail "a timer label after a restart"
expect_no_log "Sleep timer:"
key Escape
wait_exit
pass "no timer after a restart"
