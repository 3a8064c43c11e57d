#!/usr/bin/env bash
# A music folder without albums: the main screen, the notice over it, status 1,
# and no MPlayer left behind.
source "$(dirname "$0")/lib.sh"
e2e_begin
track "$HOME/Music" "loose.mp3" "Loose" "Nobody" "None" 1   # music at the top is no album
start_app
wait_window
wait_log "Fatal: No Albums Found"
expect_log "Album Count: 0"
sleep 0.5
mpl=$(pgrep -P "$APP_PID" -x mplayer | wc -l)
wait_exit 15
expect_status 1
sleep 0.5
for p in $(pgrep -x mplayer); do
  tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && fail "MPlayer left behind (pid $p)"
done
[ "$mpl" -ge 1 ] || fail "MPlayer was not running during the notice"
pass "no albums: notice, status 1, MPlayer released"
