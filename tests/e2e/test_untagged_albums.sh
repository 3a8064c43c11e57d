#!/usr/bin/env bash
# Albums as they come without tags: tracks that tie on number and title play in the order of their
# file names (track2 before track10) whatever order the file system lists them in, so a resume point
# names the same track after the folder is copied; the desktop sees the file name as the title and
# the folder names as artist and album. A cover that lies inside the tracks reaches the desktop as a
# file written to the user's runtime folder (gone after quit); cover file URLs are escaped.
source "$(dirname "$0")/lib.sh"
e2e_begin
music="$HOME/Music"
untagged="$music/Field/Dawn Chorus"
pics=$E2E_DIR/pictures
mkdir -p "$pics" "$untagged"
convert -size 64x64 xc:'#c81e1e' "$pics/red.png" || fail "convert"

# untagged_track FILE: 30 s of tone with no tags at all.
untagged_track() {
  sox -q -n -r 22050 -c 1 -b 16 "$E2E_DIR/tone.wav" synth 30 sine 440 vol 0.3 || fail "sox"
  oggenc --quiet -q 0 -o "$1" "$E2E_DIR/tone.wav" || fail "oggenc"
}
for n in 7 3 12 1 10 5 2 11 4 9 6 8; do untagged_track "$untagged/track$n.ogg"; done
# A track long enough to be playing while the desktop is asked, with its cover inside (ID3v2 APIC).
mkdir -p "$music/Inside/Art"
sox -q -n -r 22050 -c 1 -b 16 "$E2E_DIR/tone.wav" synth 30 sine 440 vol 0.3 || fail "sox"
lame --quiet -b 32 --tt "Track 1" --tn 1 --ti "$pics/red.png" "$E2E_DIR/tone.wav" "$music/Inside/Art/01.mp3" ||
  fail "lame"
odd="$music/Odd/Café #1 (100%)"
track "$odd" "01.mp3" "Odd One" "Odd" "Café" 1 30
convert -size 16x16 xc:blue "$odd/cover.png" || fail "convert"
start_session_bus

pc() { timeout 10 playerctl -p ondrel "$@" 2>&1; }
# wait_metadata FIELD VALUE: until playerctl shows VALUE for FIELD (10 s).
wait_metadata() {
  local got="" i
  for i in $(seq 1 100); do
    got=$(pc metadata "$1")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 is '$got', expected '$2'"
}
runtime_folders() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'ondrel-*'; }

start_app
wait_window
wait_log "MPRIS: Offered on the session bus as org.mpris.MediaPlayer2.ondrel"
wait_log "About to draw control arrows"
# Albums in path order: Field/Dawn Chorus, Inside/Art, Odd/Café.
key Right
wait_log "Current: 2"
key Return
wait_playing "Inside/Art/01.mp3"
wait_metadata xesam:title "Track 1"
art=$(pc metadata mpris:artUrl)
case "$art" in "file://$XDG_RUNTIME_DIR/ondrel-"*) ;; *) fail "art URL of a cover inside the track: '$art'" ;; esac
file=${art#file://}
cmp -s "$file" "$pics/red.png" || fail "the art file $file is not the track's picture"
folder=$(dirname "$file")
[ "$(stat -c %a "$folder")" = 700 ] || fail "the art folder has mode $(stat -c %a "$folder")"
pass "a cover inside the track reaches the desktop as a file of the runtime folder ($art)"

key Right
wait_log "Current: 3"
key Return
wait_playing "Odd/Café #1 (100%)/01.mp3"
wait_metadata xesam:album "Café"
want="file://$music/Odd/Caf%C3%A9%20%231%20%28100%25%29/cover.png"
[ "$(pc metadata mpris:artUrl)" = "$want" ] || fail "art URL of a cover file: '$(pc metadata mpris:artUrl)'"
pass "a cover file's URL escapes spaces, '#', '%' and non-ASCII"

key Left Left Return
wait_playing "Field/Dawn Chorus/track1.ogg"
wait_metadata xesam:title "track1"
wait_metadata xesam:artist "Field"
wait_metadata xesam:album "Dawn Chorus"
for n in 2 3 4 5 6 7 8 9 10; do
  key Down
  wait_playing "Field/Dawn Chorus/track$n.ogg"
done
wait_metadata xesam:title "track10"
key Up Up Up Up Up
wait_playing "Field/Dawn Chorus/track5.ogg"
pass "untagged tracks play in the order of their names; the desktop shows the names"

key Escape
wait_exit 20
expect_status 0
[ -z "$(runtime_folders)" ] || fail "the runtime folder outlived the program: $(runtime_folders)"
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=4\nalbumplaying=1\nalbumname=Dawn Chorus')" ] || fail "resume file: $resume"
pass "the art files go at quit; the resume point names track5 as the fifth track"

# The music copied to another file system (a tmpfs, which lists a folder's files newest first), and
# the settings pointed there: the album's files are listed in another order now.
copy=$(mktemp -d /dev/shm/ondrel-e2e-XXXXXX) || fail "no folder in /dev/shm"
trap 'rm -rf "$copy"; e2e_cleanup' EXIT
[ "$(stat -f -c %T "$copy")" = tmpfs ] || fail "/dev/shm is no tmpfs here"
cp -r "$music" "$copy/Music"
rm -rf "$copy/Music/Field/Dawn Chorus"/*
for f in $(ls "$untagged"); do cp "$untagged/$f" "$copy/Music/Field/Dawn Chorus/"; done
[ "$(ls -U "$copy/Music/Field/Dawn Chorus")" != "$(ls -U "$untagged")" ] ||
  fail "the copy lists its files as the original does"
sed -i "s|^musicdir=.*|musicdir=$copy/Music|" "$HOME/.ondrel/ondrel.conf"
start_app
wait_window
wait_log "PlayAlbum: Resuming album from 4"
wait_playing "$copy/Music/Field/Dawn Chorus/track5.ogg"
wait_metadata xesam:title "track5"
key Escape
wait_exit 20
expect_status 0
pass "copied to another file system that lists the files in another order, the resume point plays the same track"
