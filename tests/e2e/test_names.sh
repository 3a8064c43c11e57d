#!/usr/bin/env bash
# Names in every script and of any length: tags in Greek, Cyrillic, Japanese,
# emoji and typography, a 10 KB title and album name, and folder names in
# Latin-1 bytes that are no UTF-8 (in the strip's centre while the first album
# plays). The track list, the headings and the placeholder cover show them
# within their areas, and nothing crashes.
source "$(dirname "$0")/lib.sh"
e2e_begin
folder=$HOME/Music/Björk/Début
latin1=$HOME/Music/$(printf 'Zo\xeb')/$(printf 'D\xe9but \xe0 No\xebl')
long=$(head -c 10240 /dev/zero | tr '\0' 'W')
artist="坂本龍一 & Björk"
titles=("Déjà vu à Noël" "Καλημέρα κόσμε" "Привет, мир" "こんにちは世界" "🎵 “It’s” — live – 1999" "$long")
for i in "${!titles[@]}"; do
  track "$folder" "0$((i + 1)).flac" "${titles[$i]}" "$artist" "$long" "$((i + 1))" 30
done
track "$latin1" "01.flac" "One" "Zoe" "Debut" 1

start_app
wait_window
wait_log "About to draw control arrows"
key Return
wait_playing "01.flac" 20
expect_log "PlayAlbum: AlbumPlaying=1"
key Right
wait_log "LoadCoverList: 4 | Stub"

# drawn FILE W H X Y: whether the crop of the screenshot holds pixels that are not black.
drawn() { [ "$(convert "$1" -crop "$2x$3+$4+$5" +repage -format '%[fx:maxima.r+maxima.g+maxima.b>0.3]' info:)" = 1 ]; }
# white FILE W H X Y: whether the crop holds pixels of the caption colour.
white() {
  [ "$(convert "$1" -crop "$2x$3+$4+$5" +repage -fuzz 3% -fill black +opaque 'rgb(250,250,250)' \
       -format '%[fx:maxima.r>0.9]' info:)" = 1 ]
}

# check_screen FILE: every line and caption shows text, the long ones to the end of their area.
check_screen() {
  local shot=$1 line
  drawn "$shot" 580 25 220 175 || { echo "artist heading empty"; return 1; }
  drawn "$shot" 580 25 220 200 || { echo "album heading empty"; return 1; }
  drawn "$shot" 40 20 760 200 || { echo "10 KB album name stops short"; return 1; }
  for line in 0 1 2 3 4 5; do
    drawn "$shot" 540 19 260 $((230 + 19 * line)) || { echo "track line $line empty"; return 1; }
  done
  drawn "$shot" 40 19 760 325 || { echo "10 KB title stops short"; return 1; }
  # The centre cover's placeholder names the band and album folders of the Latin-1 album.
  white "$shot" 150 19 321 58 || { echo "no band caption"; return 1; }
  white "$shot" 150 19 321 78 || { echo "no album caption"; return 1; }
}

shot=$E2E_DIR/names.png
why=""
for attempt in $(seq 1 50); do
  screenshot "$shot"
  why=$(check_screen "$shot") && break
  sleep 0.2
done
[ -z "$why" ] || fail "$why (see $shot)"
kill -0 "$APP_PID" || fail "the program ended"
key Escape
wait_exit
expect_status 0
pass "names in every script shown within their areas"
