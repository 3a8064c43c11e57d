#!/usr/bin/env bash
# Covers from beyond cover.png and cover.jpg on screen: the picture inside the
# tracks (no picture file at all), a disc folder showing its parent's folder.jpg,
# an empty cover.jpg passed over for front.png instead of leaving a hole, and
# front covers in APEv2 tags (WavPack, and an MP3 that carries one).
source "$(dirname "$0")/lib.sh"
: "${APE_COVER:=$ONDREL_BUILD_DIR/tests/ape-cover}"
e2e_begin
pics=$E2E_DIR/pictures
mkdir -p "$pics"
convert -size 200x200 xc:'#c81e1e' "$pics/red.png" || fail "convert"
convert -size 200x200 xc:'#1ec81e' "$pics/green.png" || fail "convert"
convert -size 200x200 xc:'#1e1ec8' "$pics/blue.png" || fail "convert"
convert -size 200x200 xc:'#c8c81e' "$pics/yellow.jpg" || fail "convert"
convert -size 200x200 xc:'#1ec8c8' "$pics/cyan.png" || fail "convert"
convert -size 200x200 xc:'#e07020' "$pics/orange.png" || fail "convert"
MAKE_COVER_TRACK="$ONDREL_SOURCE_DIR/tools/make-cover-track.sh"

inside="$HOME/Music/A Band/Inside"
"$MAKE_COVER_TRACK" "$inside/01.mp3" 1 "front:$pics/red.png" || fail "make-cover-track"
"$MAKE_COVER_TRACK" "$inside/02.mp3" 2 "front:$pics/red.png" || fail "make-cover-track"
album "$HOME/Music/B Band/Double/CD1" "B Band" "Double" 1
cp "$pics/green.png" "$HOME/Music/B Band/Double/folder.jpg"
album "$HOME/Music/C Band/Broken" "C Band" "Broken" 1
: > "$HOME/Music/C Band/Broken/cover.jpg"
cp "$pics/blue.png" "$HOME/Music/C Band/Broken/front.png"
# WavPack with a back and a front cover in its APEv2 tag; an MP3 with an ID3v2 tag of text and an
# APEv2 tag holding its picture.
wavpack="$HOME/Music/D Band/Pack/01.wv"
track "$HOME/Music/D Band/Pack" 01.wv "Pack 1" "D Band" "Pack" 1
"$APE_COVER" "$wavpack" "Back:$pics/cyan.png" "Front:$pics/yellow.jpg" || fail "ape-cover"
apemp3="$HOME/Music/E Band/Ape/01.mp3"
track "$HOME/Music/E Band/Ape" 01.mp3 "Ape 1" "E Band" "Ape" 1
"$APE_COVER" "$apemp3" "Front:$pics/orange.png" || fail "ape-cover"

start_app
wait_window
wait_log "About to draw control arrows" 60
expect_log "LoadCoverList: 3 | coverfilename=$inside/01.mp3"
expect_log "LoadCoverList: 4 | coverfilename=$HOME/Music/B Band/Double/folder.jpg"
expect_log "LoadCoverList: 5 | coverfilename=$HOME/Music/C Band/Broken/front.png"
expect_log "FindCover: Passing over $HOME/Music/C Band/Broken/cover.jpg: not a picture"
expect_log "LoadCoverList: 6 | coverfilename=$wavpack"
sleep 0.5
screenshot "$E2E_DIR/strip.png"

for check in "396 83 200,30,30 centre slot: the picture inside the tracks" \
             "540 83 30,200,30 disc folder: the parent's folder.jpg" \
             "654 83 30,30,200 empty cover.jpg: front.png instead"; do
  read -r x y colour what <<< "$check"
  got=$(pixel "$E2E_DIR/strip.png" "$x" "$y")
  colour_near "$colour" "$got" || fail "$what: pixel ($x, $y) is $got, expected $colour"
  pass "$what"
done

# wait_pixel X Y R,G,B WHAT: until the window shows that colour there (10 s), as a cover decoded on
# the worker may come in after the strip is first drawn.
wait_pixel() {
  local got="" i
  for i in $(seq 1 50); do
    screenshot "$E2E_DIR/strip.png"
    got=$(pixel "$E2E_DIR/strip.png" "$1" "$2")
    colour_near "$3" "$got" && return 0
    sleep 0.2
  done
  fail "$4: pixel ($1, $2) is $got, expected $3"
}
wait_pixel 748 83 200,200,30 "WavPack: the front cover of its APE tag"
pass "WavPack: the front cover of its APE tag"
key Right
wait_log "LoadCoverList: 6 | coverfilename=$apemp3"
wait_pixel 748 83 224,112,32 "MP3: the picture of its APE tag"
pass "MP3: the picture of its APE tag"

key Escape
wait_exit 20
expect_status 0
