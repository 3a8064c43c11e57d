#!/usr/bin/env bash
# Generates a short tagged audio file: make-track.sh OUT TITLE ARTIST ALBUM TRACK [SECONDS] [FREQ]
# The format follows OUT's ending: .mp3 (lame), .ogg (oggenc), .flac (flac).
# An empty TRACK writes no track number tag.
set -euo pipefail
out=$1 title=$2 artist=$3 album=$4 track=$5 seconds=${6:-1} freq=${7:-440}
mkdir -p "$(dirname "$out")"
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
sox -q -n -r 22050 -c 1 -b 16 "$tmp" synth "$seconds" sine "$freq" vol 0.3
case "$out" in
  *.mp3)
    args=(--quiet -b 32 --tt "$title" --ta "$artist" --tl "$album")
    [ -n "$track" ] && args+=(--tn "$track")
    lame "${args[@]}" "$tmp" "$out" ;;
  *.ogg)
    args=(--quiet -q 0 -t "$title" -a "$artist" -l "$album")
    [ -n "$track" ] && args+=(-N "$track")
    oggenc "${args[@]}" -o "$out" "$tmp" ;;
  *.flac)
    args=(--silent -f -T "TITLE=$title" -T "ARTIST=$artist" -T "ALBUM=$album")
    [ -n "$track" ] && args+=(-T "TRACKNUMBER=$track")
    flac "${args[@]}" -o "$out" "$tmp" ;;
  *) echo "make-track: unknown ending: $out" >&2; exit 2 ;;
esac
