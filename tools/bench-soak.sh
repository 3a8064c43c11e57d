#!/usr/bin/env bash
# Soak benchmark: tools/bench-soak.sh [BUILD-DIR [TRACKS [SWITCH]]] - an album of 48 tracks of 0.2 s
# (mp3, ogg, flac) in a scratch HOME whose players play to their null output, played TRACKS times
# (5000) with jumps, seeks, pauses and a switch between MPlayer and mpv every SWITCH tracks (1000)
# by build/bench_soak. Prints memory, open files, threads and child processes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tracks=${2:-5000}
every=${3:-1000}
dir=$(mktemp -d /tmp/ondrel-soak-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir/home"
mkdir -p "$HOME/.mplayer" "$HOME/.config/mpv" "$dir/Album"
echo "ao=null" > "$HOME/.mplayer/config"
echo "ao=null" > "$HOME/.config/mpv/mpv.conf"
for ext in mp3 ogg flac; do
  "$root/tools/make-track.sh" "$dir/one.$ext" "Soak" "Artist" "Album" "1" 0.2 >/dev/null
done
for i in $(seq 1 48); do
  ext=$(( i % 3 )); ext=$([ $ext = 0 ] && echo mp3 || { [ $ext = 1 ] && echo ogg || echo flac; })
  cp "$dir/one.$ext" "$dir/Album/$(printf '%02d' "$i").$ext"
done
"$build/bench_soak" "$dir/Album" "$tracks" "$every" >/dev/null
