#!/usr/bin/env bash
# Covers from beyond cover.png and cover.jpg on screen: the picture inside the
# tracks (no picture file at all), a disc folder showing its parent's folder.jpg,
# and an empty cover.jpg passed over for front.png instead of leaving a hole.
source "$(dirname "$0")/lib.sh"
e2e_begin
pics=$E2E_DIR/pictures
mkdir -p "$pics"
convert -size 200x200 xc:'#c81e1e' "$pics/red.png" || fail "convert"
convert -size 200x200 xc:'#1ec81e' "$pics/green.png" || fail "convert"
convert -size 200x200 xc:'#1e1ec8' "$pics/blue.png" || fail "convert"
MAKE_COVER_TRACK="$ONDREL_SOURCE_DIR/tools/make-cover-track.sh"

inside="$HOME/Music/A Band/Inside"
"$MAKE_COVER_TRACK" "$inside/01.mp3" 1 "front:$pics/red.png" || fail "make-cover-track"
"$MAKE_COVER_TRACK" "$inside/02.mp3" 2 "front:$pics/red.png" || fail "make-cover-track"
album "$HOME/Music/B Band/Double/CD1" "B Band" "Double" 1
cp "$pics/green.png" "$HOME/Music/B Band/Double/folder.jpg"
album "$HOME/Music/C Band/Broken" "C Band" "Broken" 1
: > "$HOME/Music/C Band/Broken/cover.jpg"
cp "$pics/blue.png" "$HOME/Music/C Band/Broken/front.png"

start_app
wait_window
wait_log "About to draw control arrows" 60
expect_log "LoadCoverList: 3 | coverfilename=$inside/01.mp3"
expect_log "LoadCoverList: 4 | coverfilename=$HOME/Music/B Band/Double/folder.jpg"
expect_log "LoadCoverList: 5 | coverfilename=$HOME/Music/C Band/Broken/front.png"
expect_log "FindCover: Passing over $HOME/Music/C Band/Broken/cover.jpg: not a picture"
sleep 0.5
screenshot "$E2E_DIR/strip.png"

# close R,G,B "r,g,b": each channel within 3 of the picture's.
close() {
  local want=$1 got=$2 i
  IFS=, read -r -a w <<< "$want"
  IFS=, read -r -a g <<< "$got"
  for i in 0 1 2; do
    [ $(( w[i] > g[i] ? w[i] - g[i] : g[i] - w[i] )) -le 3 ] || return 1
  done
}
for check in "396 83 200,30,30 centre slot: the picture inside the tracks" \
             "540 83 30,200,30 disc folder: the parent's folder.jpg" \
             "654 83 30,30,200 empty cover.jpg: front.png instead"; do
  read -r x y colour what <<< "$check"
  got=$(pixel "$E2E_DIR/strip.png" "$x" "$y")
  close "$colour" "$got" || fail "$what: pixel ($x, $y) is $got, expected $colour"
  pass "$what"
done

key Escape
wait_exit 20
expect_status 0
