#!/usr/bin/env bash
# Cover thumbnails across starts: a large cover's thumbnail is written at the first start and shown
# at the next one in place of the cover (a cover spoilt behind the program's back, at its old size
# and time, still shows as it was); a cover really replaced shows itself, never its old thumbnail.
source "$(dirname "$0")/lib.sh"
e2e_begin
dir="$HOME/Music/A Band/Big"
album "$dir" "A Band" "Big" 1
cover="$dir/cover.jpg"
convert -size 800x800 xc:'#c81e1e' -quality 95 "$cover" || fail "convert"
thumbs="$HOME/.cache/ondrel/covers"

# close R,G,B "r,g,b": each channel within 6 of the picture's (the thumbnail is a JPEG of its own).
close() { colour_near "$1" "$2" 6; }

# centre_after_start: starts the program, waits for the strip, sets got to the centre cover's pixel, quits.
centre_after_start() {
  start_app
  wait_window
  wait_log "About to draw control arrows" 60
  sleep 0.5
  screenshot "$E2E_DIR/strip.png"
  got=$(pixel "$E2E_DIR/strip.png" 396 83)
  key Escape
  wait_exit 20
  expect_status 0
}

centre_after_start
close 200,30,30 "$got" || fail "first start: centre pixel $got, expected the red cover"
ls "$thumbs"/*.thumb > /dev/null 2>&1 || fail "no thumbnail written in $thumbs"
pass "first start: the cover shows and its thumbnail is written"

# The cover's compressed pixels overwritten from 40 % of the file on, its size, start, end and
# modification time kept: only the thumbnail still holds the red picture.
cp -p "$cover" "$E2E_DIR/old.jpg"
python3 - "$cover" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
for i in range(len(data) * 4 // 10, len(data) - 2):
    data[i] = 0x5a
open(sys.argv[1], 'wb').write(bytes(data))
PY
touch -r "$E2E_DIR/old.jpg" "$cover"
centre_after_start
close 200,30,30 "$got" || fail "second start: centre pixel $got, expected red from the thumbnail"
pass "second start: the cover comes from its thumbnail"

mv "$thumbs" "$E2E_DIR/thumbs-away"
centre_after_start
close 200,30,30 "$got" && fail "without the thumbnail the spoilt cover still shows red: the check above proves nothing"
pass "without its thumbnail the spoilt cover is decoded ($got)"

# A real change: a new picture at a new time, the red thumbnail back in place.
rm -rf "$thumbs"
mv "$E2E_DIR/thumbs-away" "$thumbs"
convert -size 800x800 xc:'#1e1ec8' -quality 95 "$cover" || fail "convert"
touch -d "+5 seconds" "$cover"
centre_after_start
close 30,30,200 "$got" || fail "replaced cover: centre pixel $got, expected the new blue cover"
pass "a replaced cover shows itself, not its old thumbnail"
