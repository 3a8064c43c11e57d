#!/usr/bin/env bash
# Left/Right/Home/End and the letter search move the strip.
source "$(dirname "$0")/lib.sh"
e2e_begin
for name in Abba Beatles Blondie Bowie Cream Doors Eagles Free Genesis Heart Kiss Queen; do
  track "$HOME/Music/$name" "01.mp3" "$name song" "$name" "$name" 1 0.2
done
start_app
wait_window
wait_log "About to draw control arrows"
expect_log "Album Count: 12"

# position now: the last "  Current: " line of the cover list
position() { grep -F "  Current: " "$LOG" | tail -n 1 | sed 's/.*Current: //'; }
expect_position() {  # expect_position N after the given keys
  local want=$1
  shift
  local i
  key "$@"
  # The keys are answered once the loop runs (MPlayer may still be starting): wait for the position.
  for i in $(seq 1 100); do
    [ "$(position)" = "$want" ] && return 0
    sleep 0.1
  done
  fail "after $*: position $(position), expected $want"
}

expect_position 2 Right
expect_position 1 Left
mark=$(log_mark)
key Left
sleep 0.3
[ -z "$(log_since "$mark" | grep -F "LoadCoverList:")" ] || fail "Left at the first album redrew"
expect_position 9 End
expect_log "SDLK_END: AlbumSelected=9 AlbumCount=12"
expect_position 4 Home
expect_log "SDLK_HOME: AlbumSelected=4 AlbumCount=12"
expect_position 1 Left Left Left
expect_position 3 b
expect_log "Key In-Range: 98"
expect_position 4 b
expect_position 5 b
expect_position 3 b
expect_position 12 k
expect_position 12 q          # Queen is the last album: it is centred
mark=$(log_mark)
key x
sleep 0.3
[ -z "$(log_since "$mark" | grep -F "LoadCoverList:")" ] || fail "a letter without albums redrew"
expect_position 11 Left
key Escape
wait_exit
expect_status 0
pass "strip keys"
