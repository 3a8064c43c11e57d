#!/usr/bin/env bash
# A tap on a line of the track list plays exactly that track, earlier or later than the one playing;
# the list of an album longer than its six lines scrolls with the wheel and with a drag.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Long" Band Long 9 30
album "$HOME/Music/Band/Short" Band Short 2 30

start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "/Long/01.mp3"

# line N (1 to 6) of the list: its middle, in window coordinates
line_y() { echo $(( 230 + ($1 - 1) * 19 + 9 )); }
# tap_line N TRACKINDEX FILE: a tap on line N plays the track at that index of the album
tap_line() {
  local mark
  mark=$(log_mark)
  xtest drag 400 "$(line_y "$1")" 402 "$(line_y "$1")" 0.05 2 > /dev/null
  wait_playing "/Long/$3"
  log_since "$mark" | grep -qxF "action: TRACKCLICK: $2" || fail "no TRACKCLICK line for line $1"
}

tap_line 3 2 03.mp3        # later than the one playing
tap_line 1 0 01.mp3        # earlier
tap_line 6 5 06.mp3
xtest wheel 400 260 5 3 10 > /dev/null   # three lines on: tracks 4 to 9 shown
sleep 0.5
tap_line 1 3 04.mp3
tap_line 6 8 09.mp3
# A drag down by three lines shows the first tracks again; it plays nothing itself.
mark=$(log_mark)
xtest drag 400 "$(line_y 1)" 400 $(( $(line_y 1) + 3 * 19 + 4 )) 0.4 8 0.2 > /dev/null
sleep 0.5
log_since "$mark" | grep -qF "TRACKCLICK" && fail "the drag on the list played a track"
tap_line 2 1 02.mp3
pass "a tap on a track line plays that track; the list scrolls with the wheel and a drag"

# Below the last line of a short album the list has no track: the click it always was.
key Right Return
wait_playing "/Short/01.mp3"
mark=$(log_mark)
xtest drag 400 "$(line_y 5)" 400 "$(line_y 5)" 0.05 1 > /dev/null
sleep 0.5
log_since "$mark" | grep -qxF "action: UNKNOWN" || fail "a press below the list's last line is not the plain click"
[ "$(playing_file | sed 's|.*/Short/||')" = "01.mp3" ] || fail "the press below the list changed the track"
pass "below a short list a press stays a plain click"
key Escape
wait_exit
expect_status 0
