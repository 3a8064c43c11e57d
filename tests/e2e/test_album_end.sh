#!/usr/bin/env bash
# Tracks play through to their natural end and the next album follows.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Artist/First" "Artist" "First" 2 1
album "$HOME/Music/Artist/Second" "Artist" "Second" 1 30
start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "Artist/First/01.mp3"
wait_log "Event Raised: 3" 10
wait_log "Album Finished Playing" 15
wait_log "Next Album Selected:2"
wait_playing "Artist/Second/01.mp3"
[ "$(log_count "PlayAlbum: AlbumPlaying=2")" = 1 ] || fail "second album started more than once"
key Escape
wait_exit
expect_status 0
pass "album played through and the next one started"
