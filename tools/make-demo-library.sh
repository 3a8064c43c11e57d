#!/usr/bin/env bash
# Generates a small demo music library: make-demo-library.sh MUSIC-DIR
# A few artists and albums of short real mp3/ogg/flac tracks with tags; most albums
# have a cover.jpg or cover.png, one has none.
set -euo pipefail
music=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$music"

cover() {  # cover FILE COLOUR1 COLOUR2 TEXT: the title fitted into the picture's middle
  convert -size 300x300 "gradient:$2-$3" \
    \( -size 260x120 -background none -fill white -font "$here/../font/DejaVuSans-Bold.ttf" -gravity center \
       "caption:$4" \) -gravity center -composite "$1"
}

# album ARTIST ALBUM ENDING COVER(jpg|png|none) C1 C2 TITLES...
album() {
  local artist=$1 name=$2 ending=$3 kind=$4 c1=$5 c2=$6
  shift 6
  local dir="$music/$artist/$name" n=0 freq=330
  mkdir -p "$dir"
  for title in "$@"; do
    n=$((n + 1)); freq=$((freq + 55))
    "$here/make-track.sh" "$dir/$(printf '%02d' $n) $title.$ending" "$title" "$artist" "$name" "$n" 4 "$freq"
  done
  [ "$kind" = none ] || cover "$dir/cover.$kind" "$c1" "$c2" "$name"
}

album "Aurora Lane" "Night Drive" mp3 jpg "#1d2b64" "#f8cdda" "Headlights" "Overpass" "Last Exit" "Dawn"
album "Aurora Lane" "Coastline" ogg png "#134e5e" "#71b280" "Low Tide" "Harbour Lights" "Gulls"
album "Brass Harbour" "Foghorn Sessions" flac jpg "#3a1c71" "#ffaf7b" "Pier" "Rope and Anchor" "Mist"
album "Brass Harbour" "Live at the Quay" mp3 none "" "" "Opening" "Sea Shanty" "Encore"
album "Cinder Tracks" "Slow Burn" ogg jpg "#42275a" "#734b6d" "Ember" "Smoke Signals" "Ash"
album "Delta Static" "Signal" mp3 png "#0f2027" "#2c5364" "Carrier" "Noise Floor" "Sync" "Drift"
echo "demo library: $music"
