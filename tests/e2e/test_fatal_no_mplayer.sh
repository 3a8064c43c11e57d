#!/usr/bin/env bash
# Without MPlayer the program explains what to install, waits ten seconds and ends with 1.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 1
PATH=$(path_without_mplayer) start_app
wait_window
wait_log "Fatal: mplayer Not Found: "
sleep 1
screenshot "$E2E_DIR/screen-a.png"
# White text of "Sorry, 'mplayer' not found" in the band y 150..185 from x 160.
white=$(convert "$E2E_DIR/screen-a.png" -crop 460x35+160+150 -fuzz 5% -fill black +opaque "rgb(250,250,250)" \
        -format "%[fx:mean>0.02]" info:)
[ "$white" = 1 ] || fail "no white text where the notice belongs"
[ -f "$HOME/.ondrel/ondrel.conf" ] || fail "settings file not written before the check"
wait_exit 15
expect_status 1
expect_no_log "Exit Status:"
pass "missing MPlayer: notice, 10 s, status 1"
