#!/usr/bin/env bash
# An mplayer on the path that cannot run: the player layer does not start, status 255.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 1
fake=$E2E_DIR/fakebin
mkdir -p "$fake"
printf '#!/bin/sh\nexit 3\n' > "$fake/mplayer"
chmod +x "$fake/mplayer"
PATH=$fake:$PATH start_app
wait_exit 20
expect_status 255
expect_log "Fatal: mplayer process could not be started"
pass "broken mplayer: status 255"
