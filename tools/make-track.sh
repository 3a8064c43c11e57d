#!/usr/bin/env bash
# Generates a short tagged audio file: make-track.sh OUT TITLE ARTIST ALBUM TRACK [SECONDS] [FREQ] [DISC]
# The format follows OUT's ending, in any letter case: .mp3 (lame), .ogg and .oga (oggenc), .flac (flac),
# .opus (opusenc), .m4a (ffmpeg's own AAC encoder), .wv (wavpack), .wav (ffmpeg, tags in a RIFF INFO
# list, which has no disc number). An empty TRACK or DISC writes no such tag.
set -euo pipefail
out=$1 title=$2 artist=$3 album=$4 track=$5 seconds=${6:-1} freq=${7:-440} disc=${8:-}
mkdir -p "$(dirname "$out")"
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
rate=22050
case "${out,,}" in *.opus) rate=48000 ;; esac
sox -q -n -r "$rate" -c 1 -b 16 "$tmp" synth "$seconds" sine "$freq" vol 0.3
# ffmpeg's tag options, shared by .m4a and .wav.
ffmpeg_tags() {
  tags=(-metadata "title=$title" -metadata "artist=$artist" -metadata "album=$album")
  [ -n "$track" ] && tags+=(-metadata "track=$track")
  [ -n "$disc" ] && tags+=(-metadata "disc=$disc")
  return 0
}
case "${out,,}" in
  *.mp3)
    args=(--quiet -b 32 --tt "$title" --ta "$artist" --tl "$album")
    [ -n "$track" ] && args+=(--tn "$track")
    [ -n "$disc" ] && args+=(--tv "TPOS=$disc")
    lame "${args[@]}" "$tmp" "$out" ;;
  *.ogg|*.oga)
    args=(--quiet -q 0 -t "$title" -a "$artist" -l "$album")
    [ -n "$track" ] && args+=(-N "$track")
    [ -n "$disc" ] && args+=(-c "DISCNUMBER=$disc")
    oggenc "${args[@]}" -o "$out" "$tmp" ;;
  *.flac)
    args=(--silent -f -T "TITLE=$title" -T "ARTIST=$artist" -T "ALBUM=$album")
    [ -n "$track" ] && args+=(-T "TRACKNUMBER=$track")
    [ -n "$disc" ] && args+=(-T "DISCNUMBER=$disc")
    flac "${args[@]}" -o "$out" "$tmp" ;;
  *.opus)
    args=(--quiet --title "$title" --artist "$artist" --album "$album")
    [ -n "$track" ] && args+=(--tracknumber "$track")
    [ -n "$disc" ] && args+=(--comment "DISCNUMBER=$disc")
    opusenc "${args[@]}" "$tmp" "$out" ;;
  *.m4a)
    ffmpeg_tags
    ffmpeg -v error -y -i "$tmp" -c:a aac -b:a 32k "${tags[@]}" -f ipod "$out" ;;
  *.wav)
    ffmpeg_tags
    ffmpeg -v error -y -i "$tmp" -c:a pcm_s16le "${tags[@]}" -f wav "$out" ;;
  *.wv)
    args=(-q -y -w "Title=$title" -w "Artist=$artist" -w "Album=$album")
    [ -n "$track" ] && args+=(-w "Track=$track")
    [ -n "$disc" ] && args+=(-w "Disc=$disc")
    wavpack "${args[@]}" "$tmp" -o "$out" ;;
  *) echo "make-track: unknown ending: $out" >&2; exit 2 ;;
esac
