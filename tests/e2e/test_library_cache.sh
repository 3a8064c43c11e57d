#!/usr/bin/env bash
# The library cache: a first start walks the music folder and keeps its albums in albums.cache; the
# next start shows the strip from it, walks the folder behind the strip, and puts what changed into
# the strip without moving the centred or the playing album; a quit writes the cache. A damaged
# cache is ignored with one line and the folder walked as on a first start.
source "$(dirname "$0")/lib.sh"
e2e_begin
music=$HOME/Music
for name in Bravo Charlie Delta Echo; do
  album "$music/$name" "$name" "$name" 2 30
done
cache=$HOME/.ondrel/albums.cache

start_app
wait_window
wait_log "About to draw control arrows"
expect_log "Library cache ignored (none yet), scanning the music folder"
wait_log "Library cache written: 4 albums"
grep -qxF "folder $music" "$cache" || fail "the cache does not name the music folder: $(head -n 2 "$cache")"
# Delta plays (Right, Right, Return), so the resume point names it.
key Right Right Return
wait_log "PlayAlbum: AlbumPlaying=3 | AlbumPath=$music/Delta"
close_window
wait_exit 20
expect_status 0

# Meanwhile an album comes before every other one and one after Delta goes: the strip shows the four
# of the cache and the resumed Delta at 3, then the walk's list with Delta (centred, playing) at 4.
album "$music/Alpha" Alpha Alpha 2 30
rm -rf "$music/Echo"
start_app
wait_window
wait_log "About to draw control arrows"
expect_log "Library cache: 4 albums of $music"
expect_log "Album Count: 4"
expect_log "Resume Album Verified"
expect_log "PlayAlbum: AlbumPlaying=3 | AlbumPath=$music/Delta"
strip=$(grep -nF "About to draw control arrows" "$LOG" | cut -d: -f1)
wait_log "Library check: 4 albums, 1 new, 1 gone"
check=$(grep -nF "Library check:" "$LOG" | cut -d: -f1)
walked=$(grep -nF "SeekDir: Found Music in $music/Alpha" "$LOG" | cut -d: -f1)
[ -n "$walked" ] && [ "$strip" -lt "$walked" ] && [ "$walked" -lt "$check" ] ||
  fail "the walk's lines are not between the strip and the check's line"
# The centred album is still Delta: Return plays it again, now at position 4.
mark=$(log_mark)
key Return
wait_log "PlayAlbum: AlbumPlaying=4 | AlbumPath=$music/Delta"
# Home centres the first album, and Return plays it: Alpha is in the strip.
key Home Return
wait_log "PlayAlbum: AlbumPlaying=1 | AlbumPath=$music/Alpha"
log_since "$mark" | grep -qF "SDLK_HOME: AlbumSelected=1 AlbumCount=4" || fail "Home did not see four albums"
key Right Right Right Return
wait_log "PlayAlbum: AlbumPlaying=4 | AlbumPath=$music/Delta"
close_window
wait_exit 20
expect_status 0
wait_log "Library cache written: 4 albums"
grep -qxE '[0-9]+ Alpha' "$cache" || fail "the quit did not write the new album into the cache"
grep -q ' Echo$' "$cache" && fail "the cache still holds the album that went"
grep -qx "albumplaying=4" "$HOME/.ondrel/resume.conf" || fail "the resume point lost Delta's new place"

# A damaged cache: one line, a walk, the strip as on a first start.
printf 'ondrel albums 1\nfolder %s\n1 Zulu\nend 1 0\n' "$music" > "$cache"
start_app
wait_window
wait_log "About to draw control arrows"
[ "$(log_count "Library cache ignored")" = 1 ] || fail "not one line for the damaged cache"
expect_log "Library cache ignored (damaged), scanning the music folder"
expect_log "Album Count: 4"
expect_log "Resume Album Verified"
expect_log "PlayAlbum: AlbumPlaying=4 | AlbumPath=$music/Delta"
wait_log "Library cache written: 4 albums"
close_window
wait_exit 20
expect_status 0
pass "strip from the cache, walk behind it, centred and playing album kept, damaged cache ignored"
