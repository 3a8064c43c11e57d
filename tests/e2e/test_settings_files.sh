#!/usr/bin/env bash
# First start creates the settings folder and file; a settings file whose music
# folder is gone is removed with the resume file and written anew from a fresh search.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 1

start_app
wait_window
wait_log "About to draw control arrows"
conf=$HOME/.ondrel/ondrel.conf
[ -f "$conf" ] || fail "no settings file at $conf"
expected=$(printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\n' "$HOME")
[ "$(cat "$conf")" = "$expected" ] || fail "settings file: $(cat "$conf")"
expect_log "FindMusicDir3: $HOME/Music"
expect_log "Album Count: 1"
expect_log "No Resume File Found"
close_window
wait_exit
expect_status 0
[ -e "$HOME/.ondrel/resume.conf" ] && fail "resume file written though nothing played"
pass "first start writes the settings file"

# The music folder moves: the old settings and the resume file go, a new search finds it.
printf 'touchscreen=no\nmusicdir=%s/Gone\naudio=bluetooth\n' "$HOME" > "$conf"
printf 'tracknum=0\nalbumplaying=1\nalbumname=Album\n' > "$HOME/.ondrel/resume.conf"
start_app
wait_window
wait_log "About to draw control arrows"
expect_log "Removing ondrel.conf - previous music folder not found"
[ -e "$HOME/.ondrel/resume.conf" ] && fail "resume file survived"
[ "$(cat "$conf")" = "$expected" ] || fail "settings file after the search: $(cat "$conf")"
expect_log "Audio output set to default"
expect_log "No Resume File Found"
key Escape
wait_exit
expect_status 0
pass "a stale settings file is replaced"
