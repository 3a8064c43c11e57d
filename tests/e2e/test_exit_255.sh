#!/usr/bin/env bash
# An mplayer on the path that cannot run (its exec fails, it ends at once, it ends without a word
# after a while): the player layer does not start, and the program ends with status 255. Its
# fatal line follows the sound output's line at once, before the scan, and nothing is painted.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 1
fake=$E2E_DIR/fakebin
mkdir -p "$fake"

# broken_mplayer SCRIPT-BODY: the fake mplayer, then the program started with it first on the path.
start_with_broken_mplayer() {
  printf '%s\n' "$1" > "$fake/mplayer"
  chmod +x "$fake/mplayer"
  PATH=$fake:$PATH start_app
}

expect_fatal_order() {
  local after
  # The playback layer's own diagnostics (standard error) may come between.
  after=$(grep -v '^mediaplayer: ' "$LOG" | grep -A1 -F "Audio output set to" | tail -n 1)
  [ "$after" = "Fatal: mplayer process could not be started" ] || fail "$1: after the sound output came '$after'"
  expect_no_log "SeekDir: Starting scan"
  expect_no_log "About to draw"
}

for body in '#!/no/such/interpreter' $'#!/bin/sh\nexit 3'; do
  start_with_broken_mplayer "$body"
  wait_exit 20
  expect_status 255
  expect_fatal_order "$body"
done
pass "an mplayer whose exec fails, and one that ends at once: the fatal line in its place, status 255"

# One that takes two seconds to end: meanwhile the window stays black, with nothing painted.
start_with_broken_mplayer $'#!/bin/sh\nsleep 2\nexit 3'
wait_window
wait_log "Audio output set to"
sleep 0.7
screenshot "$E2E_DIR/starting.png"
lit=$(convert "$E2E_DIR/starting.png" -format "%[fx:maxima]" info:)
[ "$lit" = 0 ] || fail "the window was painted while the player started (brightest $lit)"
wait_exit 20
expect_status 255
expect_fatal_order "slow"
pass "nothing is painted before the player is known to have started"
