#!/usr/bin/env bash
# The on-screen buttons: a cover plays its album, pause, seek on the bar, next,
# previous, stop and play, the strip arrows, the help screen with a sound output
# change (MPlayer restarted with the new output), and eject.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 2 30
album "$HOME/Music/Beta/Two" "Beta" "Two" 2 30
album "$HOME/Music/Gamma/Three" "Gamma" "Three" 1 30
start_app
wait_window
wait_log "About to draw control arrows"

click 540 80                          # slot 5: the second album, right of the centre
wait_log "action: COVERCLICK"
wait_log "PlayAlbum: AlbumPlaying=2 | AlbumPath=$HOME/Music/Beta/Two"
wait_playing "Beta/Two/01.mp3"
sleep 2.5
click 340 390                         # pause
wait_log "action: PAUSE"
sleep 0.5
screenshot "$E2E_DIR/paused.png"
[ "$(pixel "$E2E_DIR/paused.png" 92 437)" = "200,0,0" ] || fail "paused bar not red: $(pixel "$E2E_DIR/paused.png" 92 437)"
click 340 390
wait_log "action: UN-PAUSE"
pass "cover click and pause"

click 405 437                         # the middle of the progress bar
wait_log "action: PROGRESS: 405"
wait_log "Percent Clicked: 0.5"
sleep 1.5
screenshot "$E2E_DIR/seek.png"
[ "$(pixel "$E2E_DIR/seek.png" 395 437)" = "0,200,0" ] || fail "bar not near the middle after the seek"
click 670 390                         # next
wait_log "action: NEXT"
wait_playing "Beta/Two/02.mp3"
click 450 390                         # previous
wait_log "action: PREVIOUS"
wait_playing "Beta/Two/01.mp3"
click 230 390                         # stop
wait_log "action: STOP"
sleep 0.3
screenshot "$E2E_DIR/stopped.png"
[ "$(pixel "$E2E_DIR/stopped.png" 100 437)" = "0,0,0" ] || fail "bar not erased on stop"
click 560 390                         # play
wait_log "action: PLAY"
wait_playing "Beta/Two/01.mp3"
pass "seek, next, previous, stop, play"

click 766 146                         # right arrow
wait_log "action: RIGHTALBUM"
wait_log "  Current: 2"
click 28 146                          # left arrow
wait_log "action: LEFTALBUM"
click 750 15                          # minimise: no window manager here, the program just goes on
click 700 205                         # no button (the album line; the track lines below take taps)
wait_log "ButtonEvent: 0"
pass "arrows, minimise, empty area"

click 20 15                           # help
wait_log "action: help"
sleep 0.5
screenshot "$E2E_DIR/help.png"
click 540 270                         # Bluetooth
wait_log "action: BLUETOOTH"
grep -qx "audio=bluetooth" "$HOME/.ondrel/ondrel.conf" || fail "audio not saved"
click 380 420                         # OK
wait_log "Audio Selection Changed: bluetooth"
wait_log "Audio output set to bluetooth"
# The album that was playing (Beta, moved to by the next button) restarts, not the centred one.
wait_log "PlayAlbum: AlbumPlaying=2 | AlbumPath=$HOME/Music/Beta/Two"
wait_log "PlayAlbum: Resuming album from"
pid=$(pgrep -P "$APP_PID" -x mplayer | head -n 1)
tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q -- "-ao alsa:device=bluetooth" || fail "MPlayer not restarted with the Bluetooth output"
pass "help screen and sound output change"

click 120 390                         # eject
wait_log "action: EJECT"
wait_exit
expect_status 0
expect_log "Exit Status: 2"
pass "eject quits"
