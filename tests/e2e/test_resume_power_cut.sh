#!/usr/bin/env bash
# A power cut in the middle of a track: the program is killed outright while it plays, and the next
# start resumes the same album and track no more than 30 s before the point where it died. The resumed
# track really plays from that second, and a resumed track that cannot be played is left for the next.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 3 90
conf="$HOME/.ondrel/resume.conf"
now() { date +%s; }
value() { grep "^$1=" "$conf" | cut -d= -f2; }

start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "Alpha/One/01.mp3" 30
key Down
wait_playing "Alpha/One/02.mp3" 30
started=$(now)
# The track change waits for the next turn of the file, at most 30 s after the first write.
wait_log "Resume point kept: track 1 of album 1" 60
sleep 4
killed_at=$(( $(now) - started + 1 ))
kids=$(pgrep -P "$APP_PID") || true
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true  # killed: its status is the signal's
kill -9 $kids 2>/dev/null || true  # MPlayer may be gone already with its parent
APP_PID=""
# Everything goes down in a power cut: a fresh X server, as the old one may still hold the dead window.
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
start_xvfb "$E2E_DIR" 1024x768 || fail "no X server could be started again"
[ -f "$conf" ] || fail "no resume file after the kill"
[ "$(value tracknum)" = 1 ] && [ "$(value albumplaying)" = 1 ] && [ "$(value albumname)" = One ] ||
  fail "resume file after the kill: $(cat "$conf")"
position=$(value position)
[ "$position" -le "$killed_at" ] && [ "$position" -ge $(( killed_at - 31 )) ] ||
  fail "resume position $position s, killed about $killed_at s into the track"
pass "killed at about $killed_at s into the track: the file says track 2 at $position s"

mark=$(log_mark)
start_app
wait_window
wait_log "Resume Position: $position" 30
wait_log "PlayAlbum: Resuming track at $position s" 30
wait_playing "Alpha/One/02.mp3" 30
resumed=$(now)
sleep 2
key Escape
wait_exit 30
expect_status 0
after=$(value position)
played=$(( $(now) - resumed + 1 ))
[ "$after" -ge "$position" ] && [ "$after" -le $(( position + played )) ] ||
  fail "resumed at $position s, quit $played s later at $after s"
pass "resumed track 2 at $position s (quit at $after s)"

# The resumed track can no longer be played: the album moves on to the next one. Its tag stays, so it
# keeps its place in the album's order (a file without a track number would sort first).
track2="$HOME/Music/Alpha/One/02.mp3"
read -r s1 s2 s3 s4 < <(od -An -tu1 -j6 -N4 "$track2")
tagsize=$(( ((s1 & 127) << 21 | (s2 & 127) << 14 | (s3 & 127) << 7 | (s4 & 127)) + 10 ))
head -c "$tagsize" "$track2" > "$E2E_DIR/broken.mp3"
printf "not audio %.0s" $(seq 1 2000) >> "$E2E_DIR/broken.mp3"
mv "$E2E_DIR/broken.mp3" "$track2"
start_app
wait_window
wait_log "PlayAlbum: Resuming album from 1" 30
wait_playing "Alpha/One/03.mp3" 30
key Escape
wait_exit 30
expect_status 0
[ "$(value tracknum)" = 2 ] || fail "resume file after the broken track: $(cat "$conf")"
pass "a resumed track that cannot be played gives way to the next"
