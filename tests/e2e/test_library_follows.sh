#!/usr/bin/env bash
# The strip follows the music folder while the program runs: an album folder made and then filled,
# one moved in, one removed and one renamed show in the strip within seconds (the kernel reports
# them), the centred album staying centred; a folder emptied of every album (a card taken out leaves
# its empty mount point) leaves the strip as it was until albums are back.
source "$(dirname "$0")/lib.sh"
e2e_begin
music=$HOME/Music
for name in Bravo Charlie Delta; do
  album "$music/$name" "$name" "$name" 1 30
done
album "$HOME/spare" Spare Spare 2 30

start_app
wait_window
wait_log "Library check: 3 albums, no change"

# shows LINE: the keeper's line for a change comes within 5 s (its goal is 2 s; this allows a busy machine).
shows() { wait_log "$1" 5; }

key Right Right  # Delta centred
wait_log "  Current: 3"
mkdir "$music/Echo"
sleep 1
cp "$HOME/spare/"*.mp3 "$music/Echo/"
shows "Library check: 4 albums, 1 new, 0 gone"
cp -r "$HOME/spare" "$HOME/Alpha"
mv "$HOME/Alpha" "$music/Alpha"
shows "Library check: 5 albums, 1 new, 0 gone"
rm -rf "$music/Bravo"
shows "Library check: 4 albums, 0 new, 1 gone"
mv "$music/Charlie" "$music/Chuck"
shows "Library check: 4 albums, 1 new, 1 gone"
# Delta stayed centred through every change: Alpha Chuck Delta Echo.
key Return
wait_log "PlayAlbum: AlbumPlaying=3 | AlbumPath=$music/Delta"
key End Return
wait_log "PlayAlbum: AlbumPlaying=4 | AlbumPath=$music/Echo"

# Every album gone at once: the strip keeps them, and takes the folder's albums once there are some.
mkdir "$HOME/away"
mv "$music"/* "$HOME/away/"
shows "Library check: no albums in $music, the strip keeps its 4"
key Left Return
wait_log "PlayAlbum: AlbumPlaying=3 | AlbumPath=$music/Delta"
mv "$HOME/away/Delta" "$music/"
shows "Library check: 1 albums, 0 new, 3 gone"
key Home Return
wait_log "PlayAlbum: AlbumPlaying=1 | AlbumPath=$music/Delta"
close_window
wait_exit 20
expect_status 0
grep -q ' Delta$' "$HOME/.ondrel/albums.cache" && [ "$(grep -c '^[0-9]* ' "$HOME/.ondrel/albums.cache")" = 1 ] ||
  fail "the quit did not write the last list: $(cat "$HOME/.ondrel/albums.cache")"
pass "added, moved-in, removed and renamed albums followed; an emptied folder kept the strip"
