#!/usr/bin/env bash
# Gaps between the tracks of an album, measured side by side in one run: a continuous 441 Hz tone
# of 6 s cut into three 2 s tracks (FLAC, and MP3 by lame with its gapless header) is played through
# the player layer (tools/bench_gapless.cpp) with MPlayer and with mpv, each into a PulseAudio
# null sink recorded with parec; the silence inside each recording is what a listener hears as gaps.
# mpv is also recorded through its pcm file output and compared with the tone sample by sample.
#   tools/bench-gapless.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/tools/install-deps.sh"
bench="$build/bench_gapless"
[ -x "$bench" ] || { echo "bench-gapless: build $bench first (tools/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
pulse_pid=""
cleanup() {
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

sox -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 6 sine 441 vol 0.5
for i in 1 2 3; do
  sox "$work/tone.wav" "$work/part$i.wav" trim $(( (i - 1) * 2 )) 2
  flac -s -f -o "$work/part$i.flac" "$work/part$i.wav"
  lame --quiet -b 128 "$work/part$i.wav" "$work/part$i.mp3"
done

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME/.mplayer" "$HOME/.config/mpv" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=rec" --load="module-native-protocol-unix" &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

# Sound segments of a recording: gaps are runs of more than 3 samples near zero inside the sound
# (the tone crosses zero in one sample); the step is the largest change from one sample to the next.
analyse() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1]) as w:
    data = w.readframes(w.getnframes())
x = struct.unpack("<%dh" % (len(data) // 2), data)
loud = [i for i, v in enumerate(x) if abs(v) > 100]
if not loud:
    print("%-26s no sound recorded" % sys.argv[2]); sys.exit()
a, b = loud[0], loud[-1]
gaps, run = [], 0
for v in x[a:b + 1]:
    if abs(v) <= 100:
        run += 1
    else:
        if run > 3: gaps.append(run)
        run = 0
step = max(abs(x[i + 1] - x[i]) for i in range(a, b))
print("%-26s sound %.3f s, %d gaps, silence %.1f ms (longest %.1f ms), largest step %d" % (
    sys.argv[2], (b - a + 1) / 44100, len(gaps), sum(gaps) / 44.1, max(gaps or [0]) / 44.1, step))
PY
}

echo "Pulse null sink, 3 x 2 s of a continuous tone (6.000 s):"
for fmt in flac mp3; do
  for player in mplayer mpv; do
    echo "ao=pulse" > "$HOME/.mplayer/config"
    echo "ao=pulse" > "$HOME/.config/mpv/mpv.conf"
    parec -d rec.monitor --rate=44100 --channels=1 --format=s16le --file-format=wav "$work/rec.wav" &
    rec=$!
    sleep 0.5
    "$bench" "$player" "$work/part1.$fmt" "$work/part2.$fmt" "$work/part3.$fmt" > "$work/joins.txt"
    kill -INT "$rec"; wait "$rec" || true
    analyse "$work/rec.wav" "$player $fmt"
    sed 's/^/    layer: /' "$work/joins.txt"
  done
done

echo "mpv pcm file output, compared with the tone sample by sample:"
for fmt in flac mp3; do
  printf 'ao=pcm\nao-pcm-file=%s\n' "$work/mpv.wav" > "$HOME/.config/mpv/mpv.conf"
  "$bench" mpv "$work/part1.$fmt" "$work/part2.$fmt" "$work/part3.$fmt" > /dev/null
  sox "$work/mpv.wav" -b 16 -c 1 -e signed "$work/plain.wav"
  python3 - "$work/tone.wav" "$work/plain.wav" "$fmt" <<'PY'
import struct, sys, wave
def read(p):
    with wave.open(p) as w:
        d = w.readframes(w.getnframes())
    return struct.unpack("<%dh" % (len(d) // 2), d)
tone, out = read(sys.argv[1]), read(sys.argv[2])
n = min(len(tone), len(out))
diff = max(abs(tone[i] - out[i]) for i in range(n))
joins = [88200, 176400]
def step(s, i): return abs(s[i] - s[i - 1])
print("mpv %-4s samples %d of %d, differing samples %d, largest difference %d, step at the joins %s (tone: %s)" % (
    sys.argv[3], len(out), len(tone), sum(1 for i in range(n) if tone[i] != out[i]), diff,
    [step(out, j) for j in joins if j < len(out)], [step(tone, j) for j in joins]))
PY
done
