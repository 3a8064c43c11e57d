#!/usr/bin/env bash
# Left and Right held down move the strip on by themselves after a short delay and stop at once when
# let go; every other key acts once however long it is held, however busy the machine: the X server's
# auto-repeat must not reach the program as new presses (a held Return would restart the album).
source "$(dirname "$0")/lib.sh"
e2e_begin
# One track that lasts, in every album: an album started plays on (an empty one would end at once and
# the next album would start by itself).
track "$E2E_DIR" one.mp3 One Band Album 1 60
for i in $(seq -w 1 80); do mkdir -p "$HOME/Music/Artist $i/Album" && ln "$E2E_DIR/one.mp3" "$HOME/Music/Artist $i/Album/01.mp3"; done

start_app
wait_window
wait_log "About to draw control arrows"
steps() { grep -c "^LoadCoverList:$" "$LOG"; }
xdotool windowfocus --sync "$WID" || fail "the window cannot take the keyboard"

# Held for 2 s: a step at the press, then from 0.4 s on at least 8 a second.
before=$(steps)
xtest hold Right 2 > /dev/null
sleep 0.2   # a step already due when the key went up
released=$(steps)
sleep 1
after=$(steps)
[ $(( released - before )) -ge 10 ] || fail "Right held for 2 s stepped the strip $(( released - before )) times"
[ "$after" = "$released" ] || fail "the strip went on $(( after - released )) steps after Right was let go"
pass "a held Right moves the strip ($(( released - before )) steps in 2 s) and stops when let go"

# Left back the same way, and a short press is one step.
position=$(strip_position)
xtest hold Left 1.2 > /dev/null
sleep 1
[ "$(strip_position)" -lt $(( position - 4 )) ] || fail "Left held for 1.2 s went from $position to $(strip_position)"
position=$(strip_position)
key Right
wait_position $(( position + 1 ))
sleep 0.5
[ "$(strip_position)" = $(( position + 1 )) ] || fail "a short press of Right moved more than one album"
pass "a held Left moves the strip back; a short press steps once"

# Every other key once: End, then Return (it plays the centred album).
for held in End Return; do
  case $held in
    End) line="SDLK_END: AlbumSelected=" ;;
    Return) line="PlayAlbum: AlbumPlaying=" ;;
  esac
  mark=$(log_mark)
  xtest hold "$held" 2.5 > /dev/null
  for _ in $(seq 1 50); do log_since "$mark" | grep -qF "$line" && break; sleep 0.1; done
  sleep 1  # repeats that slipped through would have acted by now
  [ "$(log_since "$mark" | grep -cF "$line")" = 1 ] || fail "$held held for 2.5 s acted $(log_since "$mark" | grep -cF "$line") times"
done
pass "a held End or Return acts once"
close_window
wait_exit
expect_status 0
