#!/usr/bin/env bash
# Holding Right on the real program: 200 albums with 1000 x 1000 covers never
# shown before, Right pressed every 40 ms for 3 s (25 a second, as a held key
# repeats) under Xvfb. From the program's log, stamped line by line: the steps
# taken (each starts with the line "LoadCoverList:"), steps per second, and the longest
# gap between two steps (a step the program could not finish before the next
# key shows as a gap over 40 ms).
#   tools/bench-strip-keys.sh [BUILD-DIR [jpg|png]]
# Goal: at least 25 steps a second (keys allowing: xdotool's own pace is the
# ceiling, reported too) and no gap over 50 ms. Exits 0 when met, 1 when not,
# 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
ext=${2:-jpg}
bin=${ONDREL_BIN:-$build/ondrel}
[ -x "$bin" ] || { echo "bench-strip-keys: no program at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d /tmp/ondrel-bench-keys-XXXXXX)
XVFB_PID="" app="" STAMPER=""
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null
  [ -n "$STAMPER" ] && kill "$STAMPER" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
die() { echo "bench-strip-keys: $*" >&2; [ -f "$work/log" ] && tail -n 5 "$work/log" >&2; exit 2; }

home=$work/home music=$work/home/Music
mkdir -p "$home/.ondrel" "$home/.mplayer" "$music" || die "cannot make $home"
echo "making 7 pictures of 1000 x 1000 and 200 albums ($ext covers) ..."
for n in 1 2 3 4 5 6 7; do
  convert -seed "$n" -size 1000x1000 plasma:fractal -blur 0x1 -quality 90 "$work/p$n.$ext" || die "convert failed"
done
for a in $(seq -w 1 200); do
  mkdir -p "$music/Artist $a/Album"
  touch "$music/Artist $a/Album/1.mp3"
  cp "$work/p$(( (10#$a) % 7 + 1 )).$ext" "$music/Artist $a/Album/cover.$ext"
done
printf 'touchscreen=no\nmusicdir=%s\naudio=default\n' "$music" > "$home/.ondrel/ondrel.conf"
echo "ao=null" > "$home/.mplayer/config"

source "$root/tools/xvfb.sh"
start_xvfb "$work" || die "no X server"
export HOME="$home"

mkfifo "$work/fifo" || die "cannot make a FIFO"
python3 -c '
import os, sys, time
out = sys.stdout.buffer
rest = b""
while True:
    piece = os.read(0, 1 << 16)
    if not piece:
        break
    at = b"%.6f " % time.time()
    lines = (rest + piece).split(b"\n")
    rest = lines.pop()
    out.write(b"".join(at + line + b"\n" for line in lines)); out.flush()' <> "$work/fifo" > "$work/log" &
STAMPER=$!
(cd "$root" && exec "$bin") > "$work/fifo" 2>&1 &
app=$!
for _ in $(seq 1 600); do LC_ALL=C grep -qaF "About to draw control arrows" "$work/log" 2>/dev/null && break; sleep 0.05; done
LC_ALL=C grep -qaF "About to draw control arrows" "$work/log" || die "the strip was never drawn"
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || die "no window"
sleep 1   # start-up's own work is done before the keys come
step_starts() { LC_ALL=C awk '$2 == "LoadCoverList:" && NF == 2 { print $1 }' "$work/log"; }
before=$(step_starts | wc -l)
keys=()
for _ in $(seq 1 75); do keys+=(Right); done
t0=$EPOCHREALTIME
# Through XTEST to the focused window: the server stamps each event with its
# time. (Events sent to a window carry no time, and SDL takes a release and a
# press of one key at the same time for auto-repeat and drops both.)
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --delay 40 "${keys[@]}" 2>/dev/null
t1=$EPOCHREALTIME
sleep 1
xdotool key --window "$wid" Escape 2>/dev/null
for _ in $(seq 1 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
app=""
sleep 0.2
step_starts | tail -n +"$((before + 1))" > "$work/steps"
python3 - "$work/steps" "$t0" "$t1" <<'PY'
import sys
stamps = [float(l) for l in open(sys.argv[1]) if l.strip()]
sent = float(sys.argv[3]) - float(sys.argv[2])
if len(stamps) < 2:
    print("bench-strip-keys: fewer than two steps seen"); sys.exit(2)
span = stamps[-1] - stamps[0]
gaps = [b - a for a, b in zip(stamps, stamps[1:])]
rate = (len(stamps) - 1) / span
keyrate = 74 / sent
worst = max(gaps) * 1000
met = rate >= min(25, keyrate) * 0.98 and worst <= 50
print("%d steps for 75 keys sent in %.2f s (%.1f keys/s): %.1f steps/s, longest gap %.1f ms, median %.1f ms: %s"
      % (len(stamps), sent, keyrate, rate, worst, sorted(gaps)[len(gaps) // 2] * 1000, "met" if met else "NOT met"))
sys.exit(0 if met else 1)
PY
