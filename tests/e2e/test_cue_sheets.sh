#!/usr/bin/env bash
# An album kept as one FLAC file with a cue sheet, beside it and inside it, with MPlayer and with mpv:
# the sheet's tracks are the album's (title, artist, album and length on the media controls), the
# file plays on from one track into the next, and next, previous, a digit and a click on the bar move
# within the open file (no new load) and land where the sheet says; the resume file keeps the sheet's
# track and its second, and the next start plays on from there.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_session_bus

# 24 s of CD audio; the tracks start at 0, 3, 6.6 and 10.4 s (CD frames are 1/75 s).
sox -q -n -r 44100 -c 2 -b 16 "$E2E_DIR/whole.wav" synth 24 sine 330 vol 0.3 || fail "sox could not make the audio"
flac --silent -f -T "TITLE=Whole File" -T "ARTIST=File Band" -T "ALBUM=File Album" -o "$E2E_DIR/Whole.flac" \
  "$E2E_DIR/whole.wav" || fail "flac could not encode the audio"
cat > "$E2E_DIR/sheet.cue" <<'EOF'
REM COMMENT "one file, four tracks"
PERFORMER "Cue Band"
TITLE "Cue Album"
FILE "Whole.wav" WAVE
  TRACK 01 AUDIO
    TITLE "Opening"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Second Song"
    PERFORMER "Guest Singer"
    INDEX 01 00:03:00
  TRACK 03 AUDIO
    TITLE "Third"
    INDEX 00 00:06:00
    INDEX 01 00:06:45
  TRACK 04 AUDIO
    TITLE "Finale"
    INDEX 01 00:10:30
EOF

metadata() { timeout 10 playerctl -p ondrel metadata --format "$1" 2>/dev/null; }
# wait_title TITLE: until the media controls show that track (8 s).
wait_title() { wait_value 8 "$1" "the media controls show" metadata '{{title}}'; }
position_us() { mpris_property Position | awk '{ print $2 }'; }
now() { date +%s.%N; }
# within VALUE LOW HIGH: LOW <= VALUE <= HIGH, as decimals.
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

# land KEY TITLE: the key moves to that track. The position the media controls then give counts from
# the track's start and is no later than the time the key and the question took, plus 0.1 s; a second
# later it has moved on by about that second (so the file plays there, not before the track).
# MPlayer answers its position in tenths of a second: a landing on the FLAC frame 87 ms after the
# sheet's time reads as 0.1 s, so its answers may stand up to 0.05 s more beyond the landing.
land() {
  local t0 t1 p p2 slack=0.1
  [ "$player" = mplayer ] && slack=0.15
  t0=$(now)
  key "$1"
  wait_title "$2"
  p=$(position_us)
  t1=$(now)
  within "$p" 0 "$(awk -v a="$t0" -v b="$t1" -v s="$slack" 'BEGIN { print (b - a + s) * 1e6 }')" ||
    fail "$1 landed $p us into '$2' after $(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }') s"
  sleep 1
  p2=$(position_us)
  within "$p2" $((p + 500000)) $((p + 2500000)) || fail "after $1, '$2' stood at $p us and a second later at $p2 us"
}

# run_case mplayer|mpv beside|inside
run_case() {
  local player=$1 placement=$2 dir="$HOME/Music/Band/Whole" starts resume position p length
  rm -rf "$HOME/Music" "$HOME/.ondrel"
  mkdir -p "$dir" "$HOME/.ondrel" "$HOME/.config/mpv"
  echo "ao=null" > "$HOME/.config/mpv/mpv.conf"
  cp "$E2E_DIR/Whole.flac" "$dir/Whole.flac"
  if [ "$placement" = beside ]; then
    cp "$E2E_DIR/sheet.cue" "$dir/Whole.cue"
  else
    metaflac "--set-tag-from-file=CUESHEET=$E2E_DIR/sheet.cue" "$dir/Whole.flac" || fail "metaflac could not embed the sheet"
  fi
  printf 'touchscreen=no\nmusicdir=%s/Music\naudio=default\nplayer=%s\n' "$HOME" "$player" > "$HOME/.ondrel/ondrel.conf"

  start_app
  wait_window
  wait_log "About to draw control arrows"
  key Return
  wait_title "Opening"
  [ "$(metadata '{{album}}|{{artist}}|{{mpris:length}}')" = "Cue Album|Cue Band|3000000" ] ||
    fail "first track's details: $(metadata '{{album}}|{{artist}}|{{mpris:length}}')"
  expect_log "LoadTracks: Cue sheet "
  wait_log "NextTrack: Moved on to 1" 10
  wait_title "Second Song"
  [ "$(metadata '{{artist}}|{{mpris:length}}')" = "Guest Singer|3600000" ] ||
    fail "second track's details: $(metadata '{{artist}}|{{mpris:length}}')"
  p=$(position_us)
  within "$p" 0 2900000 || fail "the second track's position $p us does not count from its start"
  pass "$player, sheet $placement: the sheet's tracks, and the file plays on into the second"

  starts=$(log_count "Event Raised: 1")
  land Down "Third"
  land Up "Second Song"
  land 4 "Finale"
  [ "$(log_count "Event Raised: 1")" = "$starts" ] || fail "a move to another track loaded the file again"
  wait_playing "Whole.flac"
  pass "$player, sheet $placement: next, previous and a digit land on the sheet's times in the open file"

  # The middle of the bar: half of the last track's 13.6 s, in whole seconds: 6 s into it.
  t0=$(now)
  click 405 437
  sleep 0.3
  p=$(position_us)
  t1=$(now)
  within "$p" 5900000 "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (6 + b - a + 0.1) * 1e6 }')" ||
    fail "a click on the middle of the bar went to $p us of the last track"
  pass "$player, sheet $placement: a click on the bar seeks within the sheet's track"

  key 2
  wait_title "Second Song"
  sleep 1.6
  key Escape
  wait_exit
  expect_status 0
  resume=$(resume_place "$HOME/.ondrel/resume.conf")
  [ "$resume" = "$(printf 'tracknum=1\nalbumplaying=1\nalbumname=Whole')" ] || fail "resume file: $resume"
  position=$(sed -n 's/^position=//p' "$HOME/.ondrel/resume.conf")
  within "$position" 1 3 || fail "resume position $position s, expected the second track's second 1 or 2"

  start_app
  wait_window
  wait_log "PlayAlbum: Resuming track at $position s"
  wait_title "Second Song"
  p=$(position_us)
  within "$p" $((position * 1000000 - 100000)) $((position * 1000000 + 2000000)) ||
    fail "resumed at $p us of the second track, the resume file said $position s"
  key Escape
  wait_exit
  expect_status 0
  pass "$player, sheet $placement: the resume point is the sheet's track and its second"
}

for player in mplayer mpv; do
  for placement in beside inside; do
    run_case "$player" "$placement"
  done
done
