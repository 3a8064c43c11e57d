#!/usr/bin/env bash
# A music folder full of traps: empty, garbage and fake music files, broken covers, names with
# quotes, backslashes, leading dashes, spaces, a line break and bytes that are not UTF-8, a folder
# the program may not enter, a 200-level nesting and symbolic link loops. The program starts,
# draws the strip, answers every key within a second, plays what can be played, moves past what
# cannot, and quits normally with its resume file written.
source "$(dirname "$0")/lib.sh"
e2e_begin
M=$HOME/Music

# Playable tracks, copied under the hostile names below.
SRC=$E2E_DIR/src
track "$SRC" two.mp3 "Two" "Various" "Hostile" 1 2
track "$SRC" two.ogg "Two" "Various" "Hostile" 1 2
track "$SRC" two.flac "Two" "Various" "Hostile" 1 2
album "$M/Alpha/Good One" "Alpha" "Good One" 1 4
track "$M/Alpha/Good One" 02.ogg "Good One 2" "Alpha" "Good One" 2 4
convert -size 200x200 "xc:rgb(30,160,200)" "$M/Alpha/Good One/cover.png"
convert -size 200x200 plasma:fractal "$SRC/real.jpg"
convert -size 200x200 plasma:fractal "$SRC/real.png"

# Albums of nothing but junk: they must be passed over, one after the other.
junk="$M/Bad/Garbage Only"
mkdir -p "$junk/folder.mp3"                      # a folder that looks like a track
: > "$junk/empty.mp3"
head -c 4096 /dev/urandom > "$junk/noise.ogg"
echo "these are liner notes, not music" > "$junk/notes.flac"
echo "a text file named .mp3" > "$junk/.mp3"
head -c 700 "$SRC/real.jpg" > "$junk/cover.jpg"  # cut off
zero="$M/Bad/Zero Bytes"
mkdir -p "$zero"
: > "$zero/a.mp3"; : > "$zero/b.ogg"; : > "$zero/c.flac"
head -c 3000 /dev/urandom > "$zero/cover.png"

# Playable albums whose folder and file names must survive every layer untouched.
declare -a PLAYABLE=(
  "$M/Names/-rf/--help.mp3"
  "$M/Names/--help/-rf.ogg"
  "$M/Names/it's \"quoted\"/say \"hi\" it's.flac"
  "$M/Names/back\\slash\\/a\\b.mp3"
  "$M/Names/ with  spaces /  track 1 .mp3"
  "$M/Names/"$'\xff\xfe'"/"$'\xfe\xff'".ogg"
)
for f in "${PLAYABLE[@]}"; do
  mkdir -p "$(dirname "$f")"
  cp "$SRC/two.${f##*.}" "$f"
done
head -c 500 "$SRC/real.png" > "$M/Names/it's \"quoted\"/cover.png"   # cut off
cp "$SRC/real.jpg" "$M/Names/-rf/cover.jpg"
# A line break cannot be put into an MPlayer command: the album is shown but its track is refused.
newline=$M/Names/$'new\nline'
mkdir -p "$newline" && cp "$SRC/two.mp3" "$newline/01.mp3"

deep=$M/Deep
for _ in $(seq 1 200); do deep=$deep/deep; done
mkdir -p "$deep" && cp "$SRC/two.mp3" "$deep/01.mp3"
PLAYABLE+=("$deep/01.mp3")

mkdir -p "$M/Loop/a"
ln -s . "$M/Loop/self"
ln -s ../../Loop "$M/Loop/a/up"
ln -s "$M" "$M/Loop/music"

mkdir -p "$M/Locked/Inside"
cp "$SRC/two.mp3" "$M/Locked/Inside/01.mp3"
chmod 000 "$M/Locked"

track "$M/Zulu/Last Good" 01.flac "Last" "Zulu" "Last Good" 1 2
PLAYABLE+=("$M/Zulu/Last Good/01.flac")

# Root enters folders of mode 000; without the file permission capabilities it cannot.
if [ "$(id -u)" = 0 ]; then
  setpriv --bounding-set=-dac_override,-dac_read_search -- test ! -r "$M/Locked" ||
    fail "setpriv cannot take root's file permission capabilities here"
  wrapper=$E2E_DIR/ondrel-without-dac-override
  printf '#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search -- "%s" "$@"\n' \
    "$ONDREL_BIN" > "$wrapper"
  chmod +x "$wrapper"
  ONDREL_BIN=$wrapper
fi

# answer KEY TEXT: after the key, a new log line holding TEXT appears within one second.
answer() {
  local k=$1 text=$2 mark start
  mark=$(log_mark)
  start=$(date +%s%N)
  xdotool key --window "$WID" "$k" || fail "xdotool key $k"
  until log_since "$mark" | grep -qF -- "$text"; do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after key $k"
    [ $(( $(date +%s%N) - start )) -lt 1000000000 ] || fail "key $k: no '$text' within a second"
    sleep 0.02
  done
}

# expect_pixel FILE X Y R,G,B WHAT: the screenshot's pixel within 2 of that colour on each channel.
expect_pixel() {
  local got c i diff
  got=$(pixel "$1" "$2" "$3")
  IFS=, read -ra c <<< "$got,$4"
  for i in 0 1 2; do
    diff=$(( c[i] - c[i + 3] ))
    [ "${diff#-}" -le 2 ] || fail "$5: pixel $2,$3 is $got, expected $4"
  done
}

# Every audio file MPlayer holds open, recorded NUL-separated (names may hold line breaks).
OPENED=$E2E_DIR/opened
: > "$OPENED"
watch_opened() {
  local pid
  while kill -0 "$APP_PID" 2>/dev/null; do
    for pid in $(pgrep -P "$APP_PID" -x mplayer); do
      find "/proc/$pid/fd" -mindepth 1 -printf '%l\0' 2>/dev/null | LC_ALL=C grep -azE '\.(mp3|ogg|flac)$' >> "$OPENED"
    done
    sleep 0.05
  done
}
was_opened() { LC_ALL=C grep -qazFx -- "$1" "$OPENED"; }
wait_opened() {
  local i
  for i in $(seq 1 $(( ${2:-10} * 10 ))); do
    was_opened "$1" && return 0
    sleep 0.1
  done
  fail "MPlayer never opened $1"
}

start_app
watch_opened &
wait_window
wait_log "About to draw album covers"
wait_log "About to draw control arrows"
expect_log "Album Count: 12"
expect_log "SeekDir: Cannot open directory '$M/Locked'"
# The scan's lines stand between its first and last line, after the first paint's and MPlayer's.
line_of() { LC_ALL=C grep -naF -m1 -- "$1" "$LOG" | cut -d: -f1; }
[ "$(line_of "BuildLists:")" -lt "$(line_of "SeekDir: Starting scan")" ] &&
  [ "$(line_of "SeekDir: Starting scan")" -lt "$(line_of "SeekDir: Cannot open directory '$M/Locked'")" ] &&
  [ "$(line_of "SeekDir: Cannot open directory '$M/Locked'")" -lt "$(line_of "Album Count: 12")" ] ||
  fail "the scan's log lines are out of their place"
sleep 0.5
screenshot "$E2E_DIR/start.png"
expect_pixel "$E2E_DIR/start.png" 396 83 30,160,200 "the first album's cover in the centre"
pass "start-up over the hostile folder: strip drawn with the first album's cover"

# Every album passes through every slot: broken pictures, placeholders captioned with odd names.
for pos in $(seq 2 12); do answer Right "  Current: $pos"; done
for pos in $(seq 11 -1 1); do answer Left "  Current: $pos"; done
# Deep (position 4) has no cover: the centre shows the placeholder picture.
for pos in 2 3 4; do answer Right "  Current: $pos"; done
sleep 0.3
screenshot "$E2E_DIR/placeholder.png"
expect_pixel "$E2E_DIR/placeholder.png" 456 73 37,41,52 "the placeholder in the centre"
for pos in 3 2; do answer Left "  Current: $pos"; done
pass "strip walked end to end, each step drawn within a second"

# Two albums of junk in a row are passed over, and the deep album plays.
answer Return "PlayAlbum: AlbumPlaying=2 | AlbumPath=$junk"
wait_log "Next Album Selected:3" 10
wait_log "Next Album Selected:4" 10
wait_opened "$deep/01.mp3" 10
pass "junk albums passed over"

# Album after album follows on its own up to the last one and round to the first.
deadline=$(( $(date +%s) + 40 ))
until log_has "First Album Selected:1"; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "the albums did not play through to the end"
  answer x "Key In-Range: 120"     # no album starts with x: the strip stays, the window answers
  sleep 0.5
done
for f in "${PLAYABLE[@]}"; do was_opened "$f" || fail "never played: $f"; done
expect_log "| AlbumPath=$M/Names/new"   # the rest of that line is on the next
# (grep would split a pattern at its line break: look for the part before it)
LC_ALL=C grep -qazF -- "$M/Names/new" "$OPENED" && fail "a path with a line break reached MPlayer"
[ "$(log_count "No track has played")" = 0 ] || fail "playback gave up"
pass "every playable name played; the refused one was passed over"

wait_opened "$M/Alpha/Good One/01.mp3" 10
answer Down "Set TrackLength"
wait_opened "$M/Alpha/Good One/02.ogg" 5
close_window
wait_exit
expect_status 0
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=1\nalbumplaying=1\nalbumname=Good One')" ] || fail "resume file: $resume"
pass "quit by the window's close request with the resume file written"
