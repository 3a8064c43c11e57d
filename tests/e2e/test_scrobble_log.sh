#!/usr/bin/env bash
# With scrobble=yes, tracks heard to half their length go to .scrobbler.log in the settings folder as
# they are left: the first written with the header, its MusicBrainz id and a tab taken out of its
# title; one skipped after a long pause (the pause does not count) is left out; a track heard when
# the program quits is written at the end, and a full disk then costs only that line.
source "$(dirname "$0")/lib.sh"
e2e_begin
dir="$HOME/Music/Band/Album"
track "$dir" "01.ogg" "First	Song" "Band" "Album" 1 32
vorbiscomment -a -t "MUSICBRAINZ_TRACKID=4e0d8649-1f89-44f3-91af-4c0dbee81f28" "$dir/01.ogg" || fail "vorbiscomment"
track "$dir" "02.mp3" "Second" "Band" "Album" 2 32
track "$dir" "03.mp3" "Third" "Band" "Album" 3 32
mkdir -p "$HOME/.ondrel"
printf 'touchscreen=no\nmusicdir=%s\naudio=default\nscrobble=yes\n' "$HOME/Music" > "$HOME/.ondrel/ondrel.conf"
scrobbles="$HOME/.ondrel/.scrobbler.log"
client=$("$ONDREL_BIN" --version)

start_app
wait_window
wait_log "About to draw control arrows"
before=$(date +%s)
key Return
wait_playing "Album/01.ogg"
sleep 18
key Down
wait_playing "Album/02.mp3"
wait_log "Scrobble log: Band - First"
after=$(date +%s)
[ "$(head -n 3 "$scrobbles")" = "$(printf '#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/%s' "$client")" ] ||
  fail "header: $(head -n 3 "$scrobbles")"
line=$(tail -n +4 "$scrobbles")
IFS=$'\t' read -r -a f <<<"$line"
[ "${f[0]}|${f[1]}|${f[2]}|${f[3]}|${f[4]}|${f[5]}|${f[7]}" = "Band|Album|FirstSong|1|32|L|4e0d8649-1f89-44f3-91af-4c0dbee81f28" ] ||
  fail "line: $line"
[ "${f[6]}" -ge "$before" ] && [ "${f[6]}" -le "$after" ] || fail "start time ${f[6]} not in $before ... $after"
[ "$(tr -cd '\t' <<<"$line" | wc -c)" = 7 ] || fail "not eight fields: $line"
pass "a track heard to half its length is written when left, with the header, its id, no tab in a field"

sleep 6
mark=$(log_mark)
key space
sleep 0.5
log_since "$mark" | grep -qx "pause" || fail "no pause"
sleep 11.5
key space
wait_log "un-pause"
sleep 4
key Down
wait_playing "Album/03.mp3"
sleep 1
[ "$(wc -l < "$scrobbles")" = 4 ] || fail "a track heard 10 s of 32 was written: $(cat "$scrobbles")"
pass "a track skipped after 10 s heard and a 12 s pause is left out"

# The disk is full from here on: the line of the track playing at quit is lost, nothing else.
kept=$(cat "$scrobbles")
mv "$scrobbles" "$E2E_DIR/kept.log"
ln -s /dev/full "$scrobbles"
sleep 18
key Escape
wait_exit
expect_status 0
expect_log "Scrobble log: could not write to $scrobbles: No space left on device"
[ "$(cat "$E2E_DIR/kept.log")" = "$kept" ] || fail "the earlier lines changed"
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=2\nalbumplaying=1\nalbumname=Album')" ] || fail "resume file: $resume"
grep -qx 'scrobble=yes' "$HOME/.ondrel/ondrel.conf" || fail "settings lost: $(cat "$HOME/.ondrel/ondrel.conf")"
pass "at quit the track playing is written; a full disk loses that line and no other file"
