#!/usr/bin/env bash
# The strip under the hand, with a mouse and on a touch screen alike: the wheel steps it, a drag moves
# it with the pointer and rests on the nearest album, a flick carries it on, and a press that wobbles a
# few pixels is still a click on that cover.
source "$(dirname "$0")/lib.sh"
e2e_begin
# One track that lasts, in every album (a clicked album plays on and leaves the strip where it is).
track "$E2E_DIR" one.mp3 One Band Album 1 60
for i in $(seq -w 1 60); do mkdir -p "$HOME/Music/Artist $i/Album" && ln "$E2E_DIR/one.mp3" "$HOME/Music/Artist $i/Album/01.mp3"; done
mkdir -p "$HOME/.ondrel"
export ONDREL_FRAME_LOG=1

# The positions of the strip's frames drawn since log line $1, one a line.
frames_since() { log_since "$1" | grep -aF "Strip frame: " | awk '{ print $NF }'; }

for touch in no yes; do
  printf 'touchscreen=%s\nmusicdir=%s\naudio=default\n' "$touch" "$HOME/Music" > "$HOME/.ondrel/ondrel.conf"
  rm -f "$HOME/.ondrel/resume.conf"  # the album the last round played is not resumed
  start_app
  wait_window
  wait_log "About to draw control arrows"
  wait_position 1

  # Three notches down over the strip, one up over the now-playing cover.
  xtest wheel 400 80 5 3 20 > /dev/null
  wait_position 4
  xtest wheel 100 250 4 1 20 > /dev/null
  wait_position 3
  xtest wheel 700 250 5 2 20 > /dev/null  # the information area, no track list: nothing
  sleep 0.5
  [ "$(strip_position)" = 3 ] || fail "the wheel over the information area moved the strip ($touch)"

  # Two albums' width to the left, slowly, then held still before the release.
  mark=$(log_mark)
  xtest drag 396 83 108 90 0.8 16 0.3 > /dev/null
  wait_position 5
  sleep 0.5
  [ "$(strip_position)" = 5 ] || fail "the drag did not rest on album 5 ($touch)"
  frames_since "$mark" | grep -qE '\.[0-9]*[1-9]' || fail "no frame between two albums during the drag ($touch)"
  [ "$(frames_since "$mark" | tail -n 1)" = 5 ] || fail "the last frame is not at rest on 5 ($touch)"
  log_since "$mark" | grep -qF "action: COVERCLICK" && fail "a drag clicked a cover ($touch)"

  # A press on the cover right of the centre that wobbles by up to 4 pixels: a click on it, which plays
  # its album (5 + 1) and leaves the strip where it is.
  mark=$(log_mark)
  xtest drag 540 83 544 80 0.2 4 > /dev/null
  for _ in $(seq 1 50); do log_since "$mark" | grep -qF "PlayAlbum: AlbumPlaying=6 " && break; sleep 0.1; done
  log_since "$mark" | grep -qF "PlayAlbum: AlbumPlaying=6 " || fail "the wobbling press did not play album 6 ($touch)"
  [ "$(log_since "$mark" | grep -acF "action: COVERCLICK")" = 1 ] || fail "not one cover click ($touch)"
  [ "$(strip_position)" = 5 ] || fail "the click moved the strip ($touch)"

  # A flick to the left: 300 pixels in 50 ms and let go. The strip goes on beyond the two albums the
  # hand moved it and rests on an album.
  mark=$(log_mark)
  xtest drag 600 83 300 83 0.05 5 > /dev/null
  sleep 2.5
  rest=$(strip_position)
  [ "$rest" -gt 8 ] || fail "the flick rested at $rest, no further than the hand moved it ($touch)"
  [ "$(frames_since "$mark" | tail -n 1)" = "$rest" ] || fail "the flick's last frame is not at rest ($touch)"
  sleep 0.5
  [ "$(strip_position)" = "$rest" ] || fail "the strip moved on after coming to rest ($touch)"
  pass "wheel, drag, flick and a wobbling click with touchscreen=$touch"

  key Escape
  wait_exit
  expect_status 0
done
