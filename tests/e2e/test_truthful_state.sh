#!/usr/bin/env bash
# What the screen, the log and the resume file say matches what is heard: Play with nothing loaded
# and on a paused track, Previous on the first track, a click on an empty slot of the strip, the help
# screen left whole under keys, and a new sound output restarting the album that was playing.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 2 30
album "$HOME/Music/Beta/Two" "Beta" "Two" 2 30
album "$HOME/Music/Gamma/Three" "Gamma" "Three" 1 30
resume_file="$HOME/.ondrel/resume.conf"

start_app
wait_window
wait_log "About to draw control arrows"
click 561 391                                   # Play, with nothing loaded
wait_log "PlayAlbum: AlbumPlaying=1 | AlbumPath=$HOME/Music/Alpha/One"
wait_playing "Alpha/One/01.mp3"
pass "Play with nothing loaded plays the centred album"

key Up                                          # Previous on the first track
wait_log "Album Finished Playing"
sleep 0.5
[ "$(playing_file)" = "$HOME/Music/Alpha/One/01.mp3" ] || fail "the first track stopped sounding"
click 341 391                                   # Pause answers: the status still says playing
wait_log "action: PAUSE"
click 561 391                                   # Play on the paused track resumes it
wait_log "action: UN-PAUSE"
[ "$(playing_file)" = "$HOME/Music/Alpha/One/01.mp3" ] || fail "Play restarted something else"
pass "Previous on the first track plays on; Pause and Play resume it"

mark=$(log_mark)
click 44 83                                     # the leftmost slot: a stub beside album 1
wait_log "PlayAlbum: Ignoring 'Stub' Album"
log_since "$mark" | grep -q "PlayAlbum: Playing album" && fail "a stub click started an album"
[ "$(playing_file)" = "$HOME/Music/Alpha/One/01.mp3" ] || fail "a stub click changed what plays"
key Escape
wait_exit
expect_status 0
expect_log "Exit Status: 2"
[ "$(resume_place "$resume_file")" = "$(printf 'tracknum=0\nalbumplaying=1\nalbumname=One')" ] ||
  fail "resume file after a stub click: $(cat "$resume_file" 2>/dev/null)"
pass "a stub click changes nothing; quitting keeps the place"

start_app
wait_window
wait_log "PlayAlbum: Resuming album from 0"
wait_playing "Alpha/One/01.mp3"
key Down
wait_playing "Alpha/One/02.mp3"
key Right                                       # browse: Beta is centred now
click 20 15                                     # help
wait_log "action: help"
sleep 0.5
screenshot "$E2E_DIR/help-before.png"
key Right Left End Home b space
sleep 0.8                                       # two pauses' waits and a refresh of the bar
key space
sleep 1.2
screenshot "$E2E_DIR/help-after.png"
changed=$(compare -metric AE "$E2E_DIR/help-before.png" "$E2E_DIR/help-after.png" null: 2>&1)
[ "$changed" = 0 ] || fail "keys painted over the help screen ($changed pixels changed)"
pass "keys on the help screen act but paint nothing over it"

mark=$(log_mark)
click 540 270                                   # Bluetooth
wait_log "action: BLUETOOTH"
click 380 420                                   # OK
wait_log "Audio Selection Changed: bluetooth"
wait_log "PlayAlbum: Resuming album from 1" 20
log_since "$mark" | grep -qF "PlayAlbum: AlbumPlaying=1 | AlbumPath=$HOME/Music/Alpha/One" ||
  fail "the new sound output did not restart the album that was playing"
log_since "$mark" | grep -qF "Beta/Two" && fail "the new sound output played the centred album"
pass "a new sound output restarts the album that was playing at its track"
key Escape
wait_exit
expect_status 0

rm -f "$resume_file"
start_app
wait_window
wait_log "About to draw control arrows"
mark=$(log_mark)
click 20 15
wait_log "action: help"
click 420 270                                   # Digital
wait_log "action: SPDIF"
click 380 420
wait_log "Audio Selection Changed: digital"
sleep 1
log_since "$mark" | grep -q "PlayAlbum:" && fail "a new sound output started playback from silence"
pass "a new sound output starts nothing when nothing played"
key Escape
wait_exit
expect_status 0
