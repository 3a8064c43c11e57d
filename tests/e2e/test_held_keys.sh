#!/usr/bin/env bash
# A key held down acts once, however busy the machine: the X server's auto-repeat of a held Right
# must not reach the program as new presses (each would step the strip once more).
source "$(dirname "$0")/lib.sh"
e2e_begin
# The strip needs albums, not sound: empty tracks do.
for i in $(seq -w 1 40); do mkdir -p "$HOME/Music/Artist $i/Album" && : > "$HOME/Music/Artist $i/Album/01.mp3"; done

start_app
wait_window
wait_log "About to draw control arrows"
steps() { grep -c "^LoadCoverList:$" "$LOG"; }
before=$(steps)
xdotool windowfocus --sync "$WID" || fail "the window cannot take the keyboard"
# Held for 2.5 s: the auto-repeat starts after 0.66 s and repeats 25 times a second.
python3 "$ONDREL_SOURCE_DIR/tools/xtest-keys.py" hold Right 2.5 > /dev/null || fail "no key through XTEST"
for _ in $(seq 1 100); do [ "$(steps)" -gt "$before" ] && break; sleep 0.1; done
sleep 1  # repeats that slipped through would have made their steps by now
[ $(( $(steps) - before )) = 1 ] || fail "Right held for 2.5 s stepped the strip $(( $(steps) - before )) times"
pass "a held key steps the strip once"
close_window
wait_exit
expect_status 0
