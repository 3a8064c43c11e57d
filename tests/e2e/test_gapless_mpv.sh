#!/usr/bin/env bash
# With "player=mpv" in the settings, albums play through libmpv: each next track of an album
# follows by itself (queued ahead), the display moves on with it, and the album's end moves to
# the next album as always. Next, previous and a seek on the bar work as with MPlayer, and
# quitting writes the resume file with the position, from which the next start resumes. The
# settings file is not rewritten by the choice.
source "$(dirname "$0")/lib.sh"
e2e_begin
mkdir -p "$HOME/.config/mpv" "$HOME/.ondrel"
echo "ao=null" > "$HOME/.config/mpv/mpv.conf"
album "$HOME/Music/Artist/First" "Artist" "First" 3 1
album "$HOME/Music/Artist/Second" "Artist" "Second" 3 30
conf=$(printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\nplayer=mpv\n' "$HOME")
printf '%s\n' "$conf" > "$HOME/.ondrel/ondrel.conf"
start_app
wait_window
wait_log "Player set to mpv"
wait_log "About to draw control arrows"
key Return
wait_log "NextTrack: Moved on to 1" 15
wait_log "NextTrack: Moved on to 2" 15
wait_log "Album Finished Playing" 15
wait_log "Next Album Selected:2"
wait_log "PlayAlbum: AlbumPlaying=2"
[ "$(log_count "Event Raised: 3")" = 1 ] || fail "a track of the first album finished instead of being followed"
[ "$(log_count "Event Raised: 4")" = 2 ] || fail "expected two moves to a queued track"
expect_no_log "libmpv could not start"
pgrep -P "$APP_PID" mplayer >/dev/null && fail "an MPlayer runs beside mpv"
pass "an album played through mpv, each track following by itself"

wait_playing "Second/01.mp3"
key Down
wait_playing "Second/02.mp3"
key Down
wait_playing "Second/03.mp3"
key Up
wait_playing "Second/02.mp3"
pass "next and previous with mpv"

# A click in the middle of the bar: half of the 30 s track.
mark=$(log_mark)
click 405 437
log_since "$mark" | grep -qx "action: PROGRESS: 405" || fail "the click on the bar was not taken"
sleep 1
key Escape
wait_exit
expect_status 0
resume=$(resume_place "$HOME/.ondrel/resume.conf")
[ "$resume" = "$(printf 'tracknum=1\nalbumplaying=2\nalbumname=Second')" ] || fail "resume file: $resume"
position=$(sed -n 's/^position=//p' "$HOME/.ondrel/resume.conf")
[ "$position" -ge 14 ] && [ "$position" -le 25 ] || fail "resume position $position s, expected about 15 s after the seek"
[ "$(cat "$HOME/.ondrel/ondrel.conf")" = "$conf" ] || fail "the settings file changed"
pass "a seek with mpv, and quitting writes the resume file with its position"

# The next start resumes that track at that second: the position mpv reports once it plays (kept in
# the resume file at once) is the resumed one, not the track's start.
mark=$(log_mark)
start_app
wait_window
wait_log "PlayAlbum: Resuming track at $position s"
wait_log "Resume point kept: track 1 of album 2 at"
kept=$(sed -n 's/^Resume point kept: track 1 of album 2 at \([0-9]*\) s$/\1/p' "$LOG" | head -n 1)
[ "$kept" -ge $((position - 1)) ] && [ "$kept" -le $((position + 2)) ] ||
  fail "resumed at $kept s, the resume file said $position s"
key Escape
wait_exit
expect_status 0
position_again=$(sed -n 's/^position=//p' "$HOME/.ondrel/resume.conf")
[ "$position_again" -ge "$position" ] || fail "the resume file went back to $position_again s from $position s"
pass "a resume point with a position starts the track at that second with mpv"

# A libmpv that cannot start (here one without mpv's functions, found first): one log line, and
# the album plays with MPlayer.
fake="$E2E_DIR/fake-libmpv"
mkdir -p "$fake"
echo 'int ondrel_not_mpv;' | gcc -shared -fPIC -x c - -o "$fake/libmpv.so.2" || fail "could not build the stand-in"
rm -f "$HOME/.ondrel/resume.conf"
LD_LIBRARY_PATH="$fake${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "First/01.mp3"
[ "$(log_count "libmpv could not start")" = 1 ] || fail "expected one log line for the failed libmpv"
expect_log "Player: libmpv could not start, playing with MPlayer"
[ "$(mplayer_children "$APP_PID")" = 1 ] || fail "MPlayer does not play in libmpv's place"
close_window
wait_exit
expect_status 0
pass "a libmpv that cannot start leaves MPlayer playing, with one log line"
