#!/usr/bin/env bash
# The album order: by folder (the default, no order= line) or newest first, chosen on the help screen
# and kept as order=added. The strip takes the new order at once, the centred and the playing album
# kept; a letter key centres the next album of the letter; a restart keeps the order and resumes the
# album, also when the resume point was written in the other order; a renamed parent of the music
# folder keeps the times the albums were first seen.
source "$(dirname "$0")/lib.sh"
e2e_begin
music=$HOME/library/Music
# Eight albums at least: the letter keys search only then.
for name in Alpha Bravo Charlie Delta Echo Foxtrot Golf; do
  album "$music/$name" "$name" "$name" 1 30
done
CONF=$HOME/.ondrel/ondrel.conf
RESUME=$HOME/.ondrel/resume.conf
mkdir -p "$HOME/.ondrel"
printf 'touchscreen=no\nmusicdir=%s\naudio=default\n' "$music" > "$CONF"
# played PLACE NAME: the album plays at that place, on a line after the last one played (the same
# album may play twice in a run); `start` begins a run.
played() {
  local line="PlayAlbum: AlbumPlaying=$1 | AlbumPath=$music/$2" i
  for i in $(seq 1 150); do
    if log_since "$playmark" | grep -qF -- "$line"; then
      playmark=$(grep -nF -- "$line" "$LOG" | tail -n 1 | cut -d: -f1)
      return 0
    fi
    sleep 0.1
  done
  fail "log never showed after line $playmark: $line"
}
start() {
  playmark=0
  start_app
  wait_window
}

start
wait_log "Library cache written: 7 albums"
grep -q '^order' "$CONF" && fail "order written before it was chosen: $(cat "$CONF")"
# Zulu comes a second later than the others: last by folder, first newest first.
sleep 1.1
album "$music/Zulu" Zulu Zulu 1 30
wait_log "Library check: 8 albums, 1 new, 0 gone" 10
key Right Return
played 2 Bravo

click 20 15
click 642 420
wait_log "action: ORDER added"
grep -qx "order=added" "$CONF" || fail "the choice is not kept: $(cat "$CONF")"
wait_log "Album order: added, 8 albums" 5
click 380 420
# Zulu Alpha Bravo Charlie ... Golf: Bravo, centred and playing, moved to 3 with the strip.
mark=$(log_mark)
key Return
played 3 Bravo
key Left Left Return
played 1 Zulu
# 'c' centres Charlie, the next album of the letter; 'a' then Alpha, round past the end.
key c Return
played 4 Charlie
key a Return
played 2 Alpha
key c Return
played 4 Charlie
log_since "$mark" | grep -q "Library check:" && fail "a walk came between the choice and the keys"
close_window
wait_exit 20
expect_status 0
grep -qx "albumplaying=4" "$RESUME" && grep -qx "order=added" "$RESUME" ||
  fail "the resume point is not Charlie's place newest first: $(cat "$RESUME")"
pass "newest first chosen on the help screen, the playing album followed, letter keys in that order"

start
wait_log "About to draw control arrows"
expect_log "Library cache: 8 albums of $music"
expect_log "Resume Album Verified"
played 4 Charlie
# An album added while the program runs comes first; Charlie, centred and playing, moves on by one.
album "$music/Kilo" Kilo Kilo 1 30
wait_log "Library check: 9 albums, 1 new, 0 gone" 10
key Return
played 5 Charlie
key Left Left Left Left Return
played 1 Kilo
key Right Return
played 2 Zulu
close_window
wait_exit 20
expect_status 0
pass "a restart keeps the order and resumes its album; a new album goes first"

# Back to the folder order by hand: Zulu's place newest first is found by its folder, last by path.
sed -i 's/^order=added$/order=path/' "$CONF"
start
wait_log "About to draw control arrows"
expect_log "Resume Album Found by folder at 9"
played 9 Zulu
key Left Return
played 8 Kilo
click 20 15
click 642 420
wait_log "Album order: added, 9 albums" 5
click 380 420
key Return
played 1 Kilo
close_window
wait_exit 20
expect_status 0
grep -qx "order=added" "$CONF" || fail "the choice is not kept: $(cat "$CONF")"
pass "a resume point of the other order resumes its album; the choice again moves the playing album"

# The music folder's parent renamed: the walk's albums keep their first-seen times, Zulu stays first.
mv "$HOME/library" "$HOME/records"
music=$HOME/records/Music
sed -i "s|^musicdir=.*|musicdir=$music|" "$CONF"
start
wait_log "About to draw control arrows"
expect_log "Library cache ignored (of another music folder), scanning the music folder"
expect_log "Library cache of $HOME/library/Music: first-seen times kept for 9 albums"
played 1 Kilo
key z Return
played 2 Zulu
close_window
wait_exit 20
expect_status 0
pass "a renamed parent of the music folder keeps the newest-first order"
