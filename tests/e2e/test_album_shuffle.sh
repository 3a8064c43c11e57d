#!/usr/bin/env bash
# Album shuffle: Tab turns it on and off (kept as shuffle=albums|off, shown on the main screen, read
# and set as the media controls' Shuffle); an album's end then draws the next album from a deck over
# the whole library, every album once before any comes again, and the strip moves to it; '.' skips
# to the next drawn album; Return and a click still play the album chosen. The deck outlives a
# restart. A deck file that is garbage or names albums that are gone costs one log line, and a
# client setting Shuffle to something that is no boolean gets an error.
source "$(dirname "$0")/lib.sh"
e2e_begin
for name in A B C D; do album "$HOME/Music/$name" "Band $name" "$name" 1 4; done
CONF="$HOME/.ondrel/ondrel.conf"
DECK="$HOME/.ondrel/deck.conf"
NAME=org.mpris.MediaPlayer2.ondrel
start_session_bus
dbus-monitor --session "type='signal',path='/org/mpris/MediaPlayer2'" >"$E2E_DIR/signals.log" 2>&1 &
E2E_HELPERS+=($!)
set_shuffle() {
  timeout 10 busctl --user set-property "$NAME" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player Shuffle "$@" 2>&1
}
# drawn: the strip positions drawn so far, one a line.
drawn() { grep -oE '^Drawn Album Selected:[0-9]+$' "$LOG" | cut -d: -f2; }
# folder POSITION: the album folder at a strip position.
folder() { echo "$HOME/Music/$(sed -n "${1}p" <<<$'A\nB\nC\nD')"; }
# drawn_after TEXT: the position drawn first after the last line holding TEXT.
drawn_after() {
  awk -v text="$1" 'index($0, text) { found = 1; drawn = "" } found && !drawn && /^Drawn Album Selected:[0-9]+$/ {
    drawn = substr($0, 22) } END { print drawn }' "$LOG"
}
# the label's corner of the main screen, as a checksum of its pixels
label_area() {
  screenshot "$E2E_DIR/label.png"
  convert "$E2E_DIR/label.png" -crop 180x16+15+340 +repage rgb:- | md5sum
}

start_app
wait_window
wait_log "MPRIS: Offered on the session bus as $NAME"
wait_log "About to draw control arrows"
[ "$(mpris_property Shuffle)" = "b false" ] || fail "Shuffle before it was chosen: $(mpris_property Shuffle)"
grep -q shuffle "$CONF" && fail "shuffle written before it was chosen: $(cat "$CONF")"
off=$(label_area)
key Tab
wait_log "Album shuffle: on"
grep -qx "shuffle=albums" "$CONF" || fail "shuffle not kept: $(cat "$CONF")"
[ "$(mpris_property Shuffle)" = "b true" ] || fail "Shuffle after Tab: $(mpris_property Shuffle)"
[ "$(label_area)" != "$off" ] || fail "the main screen does not show album shuffle"
for i in $(seq 1 50); do grep -qF '"Shuffle"' "$E2E_DIR/signals.log" && break; sleep 0.1; done
grep -qF '"Shuffle"' "$E2E_DIR/signals.log" || fail "the change was not announced on the bus"
pass "Tab turns album shuffle on: kept, shown, announced and read by the media controls"

# Return plays the centred album A; its end draws B, C and D in some order, then A, then a new round.
key Return
wait_playing "Music/A/01.mp3"
wait_log "Album shuffle: a new round of 4 albums"
wait_log_count "Drawn Album Selected:" 5 60
first_round=$(drawn | head -n 4)
[ "$(sort <<<"$first_round" | tr '\n' ' ')" = "1 2 3 4 " ] || fail "a round that is not every album once: $first_round"
[ "$(tail -n 1 <<<"$first_round")" = 1 ] || fail "A, played before the round, came before its end: $first_round"
for position in $(head -n 3 <<<"$first_round"); do
  expect_log "PlayAlbum: AlbumPlaying=$position | AlbumPath=$(folder "$position")"
done
pass "every album once a round, each drawn one played"

# '.' skips to the next drawn album; a click on a cover plays that album, drawn or not.
key period
wait_log "Skipping to the next album"
wait_log "Drawn Album Selected:"
sleep 0.2
skipped=$(drawn_after "Skipping to the next album")
[ -n "$skipped" ] || fail "the skip drew no album"
wait_log "PlayAlbum: AlbumPlaying=$skipped | AlbumPath=$(folder "$skipped")"
pass "'.' skips to the next drawn album"

# Quit in mid-round: the deck is kept, and after a restart the round goes on from it.
key Escape
wait_exit
expect_status 0
grep -qx "# Ondrel album deck" <(head -n 1 "$DECK") || fail "deck file: $(cat "$DECK")"
next_album=$(sed -n 2p "$DECK")
[ -n "$next_album" ] || fail "an empty deck in mid-round: $(cat "$DECK")"
last_played=$(grep -oE '^PlayAlbum: AlbumPlaying=[0-9]+ \| AlbumPath=.*$' "$LOG" | tail -n 1 | sed 's/.*AlbumPath=//')
grep -qxF "$last_played" "$DECK" && fail "the album playing at quit is still in the deck: $(cat "$DECK")"
start_app
wait_window
wait_log "Resume Album Verified"
key period
wait_log "Drawn Album Selected:"
wait_log "PlayAlbum: AlbumPlaying=$(drawn | head -n 1) | AlbumPath=$next_album"
pass "the round goes on after a restart"

mark=$(log_mark)
key Home Return
click 396 83   # the centre cover: A again, chosen
for i in $(seq 1 100); do
  [ "$(log_since "$mark" | grep -cxF "PlayAlbum: AlbumPlaying=1 | AlbumPath=$HOME/Music/A")" -ge 2 ] && break
  sleep 0.1
done
[ "$(log_since "$mark" | grep -cxF "PlayAlbum: AlbumPlaying=1 | AlbumPath=$HOME/Music/A")" -ge 2 ] ||
  fail "Return and a click on A did not both play it"
pass "Return and a click play the chosen album"

# The media controls set it; a value that is no boolean is refused and changes nothing.
for value in "s yes" "d 1.0" "i 1"; do
  # shellcheck disable=SC2086
  if reply=$(set_shuffle $value); then fail "Shuffle set to '$value' was taken"; fi
  grep -qF "expected 'b'" <<<"$reply" || fail "Shuffle set to '$value': $reply"
done
[ "$(mpris_property Shuffle)" = "b true" ] || fail "a refused value changed Shuffle: $(mpris_property Shuffle)"
set_shuffle b false >/dev/null
wait_log "MPRIS: Shuffle off"
wait_log "Album shuffle: off"
grep -qx "shuffle=off" "$CONF" || fail "shuffle off not kept: $(cat "$CONF")"
[ "$(label_area)" = "$off" ] || fail "album shuffle still shown when off"
kill -0 "$APP_PID" || fail "the program ended"
key Escape
wait_exit
expect_status 0
pass "Shuffle set by the media controls; garbage gets an error"

# A deck file that is garbage, or names albums that are gone: one log line; the draws go on.
sed -i 's/^shuffle=off$/shuffle=albums/' "$CONF"
for content in 'garbage\n' '# Ondrel album deck\n/gone/1\n/gone/2\n'; do
  printf "$content" > "$DECK"
  start_app
  wait_window
  wait_log "Resume Album Verified"
  key period
  wait_log "Album shuffle: a new round of 4 albums"
  [ "$(log_count "Album shuffle: ")" = 2 ] || fail "more than one line about a bad deck file: $(grep 'Album shuffle' "$LOG")"
  grep -qE "^Album shuffle: ($HOME/.ondrel/deck.conf holds no shuffle deck, ignored|0 lines of deck.conf ignored, and 2 albums no longer in the music folder)$" "$LOG" ||
    fail "no line about the bad deck file"
  key Escape
  wait_exit
  expect_status 0
done
pass "bad deck files are ignored with one log line"
