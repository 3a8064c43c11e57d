#!/usr/bin/env bash
# The help screen's player boxes: ticking mpv and OK plays the album on through libmpv from its
# current track, and the settings file gains "player=mpv" (only then: a start without the choice
# leaves the three lines alone); ticking MPlayer goes back. With nothing playing, a change starts
# nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin
mkdir -p "$HOME/.config/mpv" "$HOME/.ondrel"
echo "ao=null" > "$HOME/.config/mpv/mpv.conf"
album "$HOME/Music/Artist/Only" "Artist" "Only" 3 30
conf=$(printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default' "$HOME")
printf '%s\n' "$conf" > "$HOME/.ondrel/ondrel.conf"

# choose_player X: help, the box at X on the player row, OK.
choose_player() {
  local opened
  opened=$(log_count "action: help")
  click 20 15
  wait_log_count "action: help" $((opened + 1))
  click "$1" 350
  click 380 420
}

start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "Only/01.mp3"
key Down
wait_playing "Only/02.mp3"
[ "$(cat "$HOME/.ondrel/ondrel.conf")" = "$conf" ] || fail "the settings file changed before a player was chosen"

mark=$(log_mark)
choose_player 460
wait_log "Player Selection Changed: mpv"
wait_log "PlayAlbum: Resuming album from 1"
wait_playing "Only/02.mp3"
[ "$(mplayer_children "$APP_PID")" = 0 ] || fail "MPlayer still runs after choosing mpv"
grep -q 'libmpv\.so' "/proc/$APP_PID/maps" || fail "libmpv is not loaded"
log_since "$mark" | grep -qx "action: PLAYER mpv" || fail "the mpv box was not taken"
[ "$(cat "$HOME/.ondrel/ondrel.conf")" = "$(printf '%s\nplayer=mpv' "$conf")" ] ||
  fail "settings after choosing mpv: $(cat "$HOME/.ondrel/ondrel.conf")"
pass "mpv chosen on the help screen plays the album on from its track"

key Down
wait_playing "Only/03.mp3"
choose_player 300
wait_log "Player Selection Changed: mplayer"
wait_log "PlayAlbum: Resuming album from 2"
wait_playing "Only/03.mp3"
[ "$(mplayer_children "$APP_PID")" = 1 ] || fail "no MPlayer after choosing it again"
grep -qx "player=mplayer" "$HOME/.ondrel/ondrel.conf" || fail "the settings do not keep MPlayer"
pass "MPlayer chosen again plays on from the track"

key Escape
wait_exit
expect_status 0
rm -f "$HOME/.ondrel/resume.conf"  # nothing to resume: nothing plays
start_app
wait_window
wait_log "About to draw control arrows"
expect_no_log "Player set to mpv"
mark=$(log_mark)
choose_player 460
wait_log "Player Selection Changed: mpv"
sleep 1
log_since "$mark" | grep -q "PlayAlbum:" && fail "a change with nothing playing started an album"
[ "$(playing_file)" = "" ] || fail "something plays: $(playing_file)"
close_window  # idle mpv ends so fast that a key's release could find no window left
wait_exit
expect_status 0
pass "a change with nothing playing starts nothing"
