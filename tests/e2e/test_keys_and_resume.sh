#!/usr/bin/env bash
# Return plays the centred album; Down/Up/digits/Page keys move through tracks and on to
# the next album; Space pauses; Escape quits with the resume file written, and the next
# start resumes the same album and track.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 3 30
album "$HOME/Music/Beta/Two" "Beta" "Two" 2 30
album "$HOME/Music/Gamma/Three" "Gamma" "Three" 1 30

start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_log "PlayAlbum: AlbumPlaying=1 | AlbumPath=$HOME/Music/Alpha/One"
wait_log "PlayAlbum: Playing album from start"
wait_playing "Alpha/One/01.mp3"
key Down
wait_playing "Alpha/One/02.mp3"
key Up
wait_playing "Alpha/One/01.mp3"
key 3
wait_log "New TrackNum:2"
wait_playing "Alpha/One/03.mp3"
key Page_Down
wait_playing "Alpha/One/02.mp3"
key Page_Up
wait_playing "Alpha/One/03.mp3"
key Page_Up
wait_log "Album Finished Playing"
wait_log "Next Album Selected:2"
wait_playing "Beta/Two/01.mp3"
pass "tracks and the next album by keys"

mark=$(log_mark)
key a
log_since "$mark" | grep -qx "Key Search Disabled: Less than 8 Albums" || fail "letter with 3 albums not disabled"
log_since "$mark" | grep -qx "Unhandled Key Event" || fail "letter with 3 albums not unhandled"
key space
wait_log "pause"
# Let the program take the release of the first press (it waits 200 ms after a pause): SDL reads
# a queued release followed by a press of the same key as the keyboard's auto-repeat and drops both.
sleep 0.6
key space
wait_log "un-pause"
key Down
wait_playing "Beta/Two/02.mp3"
key Escape
wait_exit
expect_status 0
expect_log "Exit Status: 2"
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=1\nalbumplaying=2\nalbumname=Two')" ] || fail "resume file: $resume"
pass "pause, quit during playback, resume file"

start_app
wait_window
wait_log "Resume File Found:   AlbumName:Two   Track#:1   Album#:2"
wait_log "Resume Album Verified"
wait_log "PlayAlbum: Resuming album from 1"
wait_playing "Beta/Two/02.mp3"
key space
wait_log "pause"
close_window
wait_exit
expect_status 0
expect_log "Exit Status: 3"
[ -f "$HOME/.ondrel/resume.conf" ] || fail "no resume file after quitting while paused"
pass "resumed album and track; quitting while paused keeps the resume file"
