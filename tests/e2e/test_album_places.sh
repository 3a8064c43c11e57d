#!/usr/bin/env bash
# Every album keeps its place once "Albums start: where I left them" is ticked on the help screen:
# an album left part-way (another one played, stop, quit) continues at its track and second when it
# is played again, also across a restart, and a 10-hour single-track book at its second; key 1 still
# plays the first track from its start; an album played to its end forgets its place; the covers of
# albums with a place carry a band of how far they got. The places live in places.conf, which is
# written only with that choice. A places file that is garbage, cut short or names albums that are
# gone costs one log line and nothing else.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha" "Alpha" "Alpha" 3 30
album "$HOME/Music/Beta" "Beta" "Beta" 2 3
# The book: ten hours of one constant-rate MP3, made of one minute's frames over and over.
sox -q -n -r 8000 -c 1 -b 16 "$E2E_DIR/minute.wav" synth 60 sine 440 vol 0.1 &&
  lame --quiet -t -b 8 --resample 8 "$E2E_DIR/minute.wav" "$E2E_DIR/minute.mp3" || fail "no minute of book"
mkdir -p "$HOME/Music/Book"
python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); open(sys.argv[2], "wb").write(d * 600)' \
  "$E2E_DIR/minute.mp3" "$HOME/Music/Book/book.mp3" || fail "no book"
CONF="$HOME/.ondrel/ondrel.conf"
PLACES="$HOME/.ondrel/places.conf"
start_session_bus

# place_line ALBUM: the places file's line of an album folder of the music folder, without the folder.
place_line() { grep -F "	$HOME/Music/$1" "$PLACES" | cut -f 1-4; }
# at_least N: the media controls' position reaches N seconds (10 s).
at_least() {
  local i
  for i in $(seq 1 100); do
    [ "$(mpris_seconds)" -ge "$1" ] 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the position stayed at $(mpris_seconds) s, short of $1 s"
}
GREEN="50,250,50"
# wait_log_since MARK TEXT: until a line after the mark holds TEXT (15 s).
wait_log_since() {
  local i
  for i in $(seq 1 150); do
    log_since "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "log never showed after line $1: $2"
}

start_app
wait_window
wait_log "About to draw control arrows"
grep -q albumstart "$CONF" && fail "albumstart written before it was chosen: $(cat "$CONF")"
key Return
wait_playing "Alpha/01.mp3"
key Right Return
wait_playing "Beta/01.mp3"
key Escape
wait_exit
[ -e "$PLACES" ] && fail "places kept without the choice: $(cat "$PLACES")"
pass "albums start from their beginning by default, and no places are kept"

start_app
wait_window
wait_log "Resume Album Verified"
click 20 15
click 559 376
wait_log "action: ALBUMSTART lastplace"
grep -qx "albumstart=lastplace" "$CONF" || fail "the choice is not kept: $(cat "$CONF")"
click 380 420
key Left Return
wait_playing "Alpha/01.mp3"
key 2
wait_playing "Alpha/02.mp3"
at_least 3
key Right Return
wait_playing "Beta/01.mp3"
at_least 1
key Right Return
wait_playing "Book/book.mp3"
# Nine hours into the book, by a click on the bar at nine tenths of its width.
click 657 437
at_least 32000
pass "choice ticked; Alpha, Beta and the book left part-way"

# Beta continues where it was left and, played to its end, forgets its place; the book after it
# continues nine hours in.
mark=$(log_mark)
key Left Return
wait_log_since "$mark" "PlayAlbum: Continuing where it was left: track "
wait_log_since "$mark" "Album Finished Playing"
wait_log "Album places: $HOME/Music/Beta played to its end, its place forgotten"
wait_log_since "$mark" "PlayAlbum: Continuing where it was left: track 0 at 3"
wait_playing "Book/book.mp3"
at_least 32000
key Escape
wait_exit
expect_status 0
grep -qx "# Ondrel album places" <(head -n 1 "$PLACES") || fail "places file heading: $(cat "$PLACES")"
alpha=$(place_line Alpha)
[[ "$alpha" =~ ^1$'\t'([0-9]+)$'\t'3$'\t'30$ ]] && [ "${BASH_REMATCH[1]}" -ge 3 ] ||
  fail "Alpha's place: '$alpha'"
alpha_second=${BASH_REMATCH[1]}
book=$(place_line Book)
[[ "$book" =~ ^0$'\t'([0-9]+)$'\t'1$'\t'3611[45]$ ]] && [ "${BASH_REMATCH[1]}" -ge 32000 ] || fail "the book's place: '$book'"
[ -z "$(place_line Beta)" ] || fail "Beta, played to its end, kept its place: $(place_line Beta)"
pass "an album played to its end forgets its place; the others are in places.conf"

# The next start: the book resumes (the resume file); Alpha's cover and the book's carry their band,
# Beta's none. Alpha is in slot 1, Beta in slot 2, the book in the centre.
start_app
wait_window
wait_log "Resume Album Verified"
wait_playing "Book/book.mp3"
at_least 32000
screenshot "$E2E_DIR/strip.png"
[ "$(pixel "$E2E_DIR/strip.png" 95 125)" = "$GREEN" ] || fail "no band on Alpha's cover"
[ "$(pixel "$E2E_DIR/strip.png" 440 155)" = "$GREEN" ] || fail "the book's band does not reach nine tenths"
[ "$(pixel "$E2E_DIR/strip.png" 193 135)" != "$GREEN" ] || fail "a band on Beta's cover, which has no place"
key Home Return
wait_log "PlayAlbum: Continuing where it was left: track 1 at $alpha_second s"
wait_playing "Alpha/02.mp3"
at_least "$alpha_second"
key 1
wait_playing "Alpha/01.mp3"
[ "$(mpris_seconds)" -lt 3 ] || fail "key 1 did not start the first track from its start"
key Escape
wait_exit
pass "places continue after a restart, with bands on the covers; key 1 plays track 1 from its start"

# A places file that is garbage, cut short or names an album gone: one log line, the rest used.
rm -f "$HOME/.ondrel/resume.conf"
for content in 'garbage' '\x00\xff#x\n' '# Ondrel album places, or not\n'; do
  printf "$content" > "$PLACES"
  start_app
  wait_window
  wait_log "About to draw control arrows"
  wait_log "Album places: $HOME/.ondrel/places.conf holds no album places, ignored"
  [ "$(log_count "Album places:")" = 1 ] || fail "more than one line about a bad places file"
  key Escape
  wait_exit
  expect_status 0
done
rm -f "$HOME/.ondrel/resume.conf"
printf '# Ondrel album places\n1\t5\t3\t30\t%s\nx\ty\n0\t9\t1\t5\t/gone/album\n0\t7\t2\t3\t%s' \
  "$HOME/Music/Alpha" "$HOME/Music/Beta" > "$PLACES"
start_app
wait_window
wait_log "Album places: 2 lines of places.conf ignored, and 1 places of albums no longer in the music folder"
[ "$(log_count "Album places:")" = 1 ] || fail "more than one line about a damaged places file"
key Home Return
wait_log "PlayAlbum: Continuing where it was left: track 1 at 5 s"
wait_playing "Alpha/02.mp3"
key Right Return
wait_playing "Beta/01.mp3"
wait_log "PlayAlbum: Playing album from start"
key Escape
wait_exit
expect_status 0
pass "bad places files are ignored with one log line"
