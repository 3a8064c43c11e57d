#!/usr/bin/env bash
# Generates a short track carrying pictures in its tags, each written by its
# format's own tools: make-cover-track.sh OUT TRACK [KIND:PICTURE ...]
# KIND is front (front cover), back (back cover) or other; pictures are stored
# in the order given. The format follows OUT's ending:
#   .mp3  lame --ti (one picture, stored as the front cover whatever KIND says)
#   .flac flac --picture          .opus opusenc --picture
#   .ogg  oggenc, then vorbiscomment with METADATA_BLOCK_PICTURE comments
#   .m4a  ffmpeg with the picture as the attached cover (one picture, no kind)
# The track is titled "Track TRACK" and numbered TRACK.
set -euo pipefail
out=$1 track=$2
shift 2
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -q -n -r 22050 -c 1 -b 16 "$tmp/tone.wav" synth 0.3 sine 440 vol 0.3

type_of() { case "$1" in front) echo 3 ;; back) echo 4 ;; *) echo 0 ;; esac; }

# METADATA_BLOCK_PICTURE comments for vorbiscomment -c, one per picture.
xiph_pictures() {
  python3 - "$@" <<'PY'
import base64, struct, sys
for spec in sys.argv[1:]:
    kind, path = spec.split(":", 1)
    data = open(path, "rb").read()
    ptype = {"front": 3, "back": 4}.get(kind, 0)
    mime = b"image/png" if data[:4] == b"\x89PNG" else b"image/jpeg"
    block = struct.pack(">II", ptype, len(mime)) + mime + struct.pack(">I", 0)
    block += struct.pack(">IIIII", 0, 0, 0, 0, len(data)) + data
    print("METADATA_BLOCK_PICTURE=" + base64.b64encode(block).decode())
PY
}

case "$out" in
  *.mp3)
    args=(--quiet -b 32 --tt "Track $track" --tn "$track")
    [ $# -gt 0 ] && args+=(--ti "${1#*:}")
    lame "${args[@]}" "$tmp/tone.wav" "$out" ;;
  *.flac)
    args=(--silent -f -T "TITLE=Track $track" -T "TRACKNUMBER=$track")
    for spec in "$@"; do args+=("--picture=$(type_of "${spec%%:*}")||||${spec#*:}"); done
    flac "${args[@]}" -o "$out" "$tmp/tone.wav" ;;
  *.opus)
    args=(--quiet --title "Track $track" --comment "TRACKNUMBER=$track")
    for spec in "$@"; do args+=(--picture "$(type_of "${spec%%:*}")||||${spec#*:}"); done
    opusenc "${args[@]}" "$tmp/tone.wav" "$out" ;;
  *.ogg)
    oggenc --quiet -q 0 -t "Track $track" -N "$track" -o "$out" "$tmp/tone.wav"
    if [ $# -gt 0 ]; then
      xiph_pictures "$@" > "$tmp/comments"
      vorbiscomment -a -c "$tmp/comments" "$out"
    fi ;;
  *.m4a)
    args=(-loglevel error -y -i "$tmp/tone.wav")
    [ $# -gt 0 ] && args+=(-i "${1#*:}" -map 0 -map 1 -c:v copy -disposition:v:0 attached_pic)
    ffmpeg "${args[@]}" -c:a aac -metadata "title=Track $track" -metadata "track=$track" "$out" ;;
  *) echo "make-cover-track: unknown ending: $out" >&2; exit 2 ;;
esac
