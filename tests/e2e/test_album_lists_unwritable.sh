#!/usr/bin/env bash
# A settings folder that turns read-only while albums keep their places and are shuffled: the places
# and the deck cannot be kept, which is said once each, and no file of the folder is lost or changed;
# once the folder can be written again the places and the deck are kept once more.
source "$(dirname "$0")/lib.sh"
e2e_begin
for name in A B C; do album "$HOME/Music/$name" "Band $name" "$name" 2 30; done
settings=$HOME/.ondrel
trap 'chattr -i "$settings" 2>/dev/null; e2e_cleanup' EXIT

# One run that leaves A and B part-way with shuffle on, so that both lists are written.
start_app
wait_window
wait_log "About to draw control arrows"
printf 'albumstart=lastplace\nshuffle=albums\n' >> "$settings/ondrel.conf"
key Escape
wait_exit
start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "Music/A/01.mp3"
key 2
wait_playing "Music/A/02.mp3"
key period
wait_log "Drawn Album Selected:"
key Escape
wait_exit
expect_status 0
[ -s "$settings/places.conf" ] && [ -s "$settings/deck.conf" ] || fail "the lists were not written: $(ls -A "$settings")"
before=$(cd "$settings" && ls -A && md5sum -- *)

if [ "$(id -u)" = 0 ]; then
  chattr +i "$settings" 2>/dev/null || { echo "skip: no immutable folders here"; exit 0; }
else
  chmod 555 "$settings"
fi
start_app
wait_window
wait_log "Resume Album Verified"
sleep 2
key period
wait_log "Skipping to the next album"
sleep 2
key period
sleep 1
key Escape
wait_exit
expect_status 0
[ "$(cd "$settings" && ls -A && md5sum -- *)" = "$before" ] || fail "the folder changed: $(ls -A "$settings")"
[ "$(log_count "Unable to keep the album places in $settings/places.conf")" = 1 ] || fail "album places failure not said once"
[ "$(log_count "Unable to keep the shuffle deck in $settings/deck.conf")" = 1 ] || fail "shuffle deck failure not said once"
pass "a read-only folder loses and changes no file"

chattr -i "$settings" 2>/dev/null
chmod 755 "$settings"
start_app
wait_window
wait_log "Resume Album Verified"
sleep 2
key period
wait_log "Skipping to the next album"
key Escape
wait_exit
expect_status 0
[ "$(cd "$settings" && md5sum deck.conf places.conf)" != "$(grep -E '  (deck|places)\.conf$' <<<"$before")" ] ||
  fail "the lists were not kept once the folder could be written"
pass "the lists are kept again once the folder can be written"
