#!/usr/bin/env bash
# First start creates the settings folder and file; a settings file whose music
# folder is gone gets the folder found by a fresh search and keeps the sound
# output, the touch screen setting and the resume file.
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

# The music folder moves: a new search finds it; the sound output and the resume point stay.
printf 'touchscreen=no\nmusicdir=%s/Gone\naudio=bluetooth\n' "$HOME" > "$conf"
printf 'tracknum=0\nalbumplaying=1\nalbumname=Album\n' > "$HOME/.ondrel/resume.conf"
start_app
wait_window
wait_log "About to draw control arrows"
expect_log "Removing ondrel.conf - previous music folder not found"
[ -e "$HOME/.ondrel/resume.conf" ] || fail "resume file removed"
moved=$(printf 'touchscreen=no\nmusicdir=%s/Music\naudio=bluetooth\n' "$HOME")
[ "$(cat "$conf")" = "$moved" ] || fail "settings file after the search: $(cat "$conf")"
expect_log "Audio output set to bluetooth"
expect_log "Resume Album Verified"
key Escape
wait_exit
expect_status 0
pass "a moved music folder is found again, the other settings and the resume point kept"

# The folder is gone and no other is found (a card not yet mounted): the file stays as the user wrote it.
mv "$HOME/Music" "$HOME/Elsewhere"
printf 'touchscreen=yes\nmusicdir=/media/card/Music\naudio=digital\n' > "$conf"
cp "$conf" "$E2E_DIR/conf-before"
start_app
wait_window
wait_log "Fatal: Music Directory Not Found: /media/card/Music"
expect_log "Keeping ondrel.conf: no other music folder found"
cmp -s "$conf" "$E2E_DIR/conf-before" || fail "settings file changed: $(cat "$conf")"
[ -e "$HOME/.ondrel/resume.conf" ] || fail "resume file removed"
wait_exit 15
expect_status 1
pass "a music folder not found anywhere keeps the settings file"
