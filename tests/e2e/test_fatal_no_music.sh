#!/usr/bin/env bash
# A music folder that cannot be found: notice with the path, status 1.
source "$(dirname "$0")/lib.sh"
e2e_begin
rmdir "$HOME/Music"
mkdir -p "$HOME/.ondrel"
start_app
wait_window
wait_log "Fatal: Music Directory Not Found: "
grep -qx "musicdir=" "$HOME/.ondrel/ondrel.conf" || fail "empty musicdir expected in the new settings file"
wait_exit 15
expect_status 1
expect_no_log "Exit Status:"
pass "missing music folder: notice, status 1"
