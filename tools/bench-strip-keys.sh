#!/usr/bin/env bash
# Holding Right on the real program: 200 albums with 1000 x 1000 covers never
# shown before, under Xvfb, keys sent through XTEST (tools/xtest-keys.py) at
# exact times. Two passes, each from a fresh start:
# - held: Right down for 3 s with the X server's auto-repeat (25 a second after
#   0.66 s), then up. The program asks X for repeats without releases, which
#   SDL drops, and leaves SDL's own key repeat off; a held Left or Right then
#   moves the strip by the program's own pace (tools/bench-strip-hands.sh holds
#   its goal): the steps are reported, not judged here.
# - pressed: Right pressed and released 30 times a second for 3 s, as a user
#   tapping the key (or a game button) as fast as a held key repeats and faster.
# From the program's log, stamped line by line as it comes: the steps (each
# starts with the line "LoadCoverList:"), steps per second, the longest gap
# between two steps, and the longest time from a key sent to the step it made.
#   tools/bench-strip-keys.sh [BUILD-DIR [jpg|png]]
# Goal: at least 25 steps a second, no gap and no key-to-step time over 50 ms.
# Exits 0 when met, 1 when not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
ext=${2:-jpg}
bin=${ONDREL_BIN:-$build/ondrel}
source "$root/tools/bench-lib.sh"
bench_setup bench-strip-keys keys

home=$work/home music=$work/home/Music
bench_home "$home"
echo "making 7 pictures of 1000 x 1000 and 200 albums ($ext covers) ..."
bench_pictures "$ext" -size 1000x1000 plasma:fractal -blur 0x1 -quality 90
bench_cover_albums "$music" 200 "$ext"

bench_xvfb
# Cover thumbnails in the scratch HOME, removed before each pass: every pass meets covers never shown.
export HOME="$home" XDG_CACHE_HOME="$home/.cache"

keys="$root/tools/xtest-keys.py"

start_stamper

strips_drawn() { LC_ALL=C grep -caF "About to draw control arrows" "$work/log" 2>/dev/null || true; }
step_starts() { LC_ALL=C awk '$2 == "LoadCoverList:" && NF == 2 { print $1 }' "$work/log"; }

# One pass: a fresh start (empty picture cache), the keys, the program quit.
# Leaves the steps' stamps in $work/steps.$1 and the keys' in $work/keys.$1.
pass() {
  local name=$1 wid="" before drawn
  shift
  drawn=$(strips_drawn)
  rm -rf "$XDG_CACHE_HOME"
  (cd "$root" && exec "$bin") > "$work/fifo" 2>&1 &
  app=$!
  for _ in $(seq 1 600); do [ "$(strips_drawn)" -gt "$drawn" ] && break; sleep 0.05; done
  [ "$(strips_drawn)" -gt "$drawn" ] || die "the strip was never drawn"
  wid=$(window) || die "no window"
  sleep 1   # start-up's own work is done before the keys come
  before=$(step_starts | wc -l)
  xdotool windowfocus --sync "$wid" 2>/dev/null
  python3 "$keys" "$@" > "$work/keys.$name" || die "cannot send keys"
  sleep 1
  xdotool key --window "$wid" Escape 2>/dev/null
  for _ in $(seq 1 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$app" 2>/dev/null
  app=""
  sleep 0.2
  step_starts | tail -n +"$((before + 1))" > "$work/steps.$name"
}

pass held hold Right 3
pass pressed press Right 30 3
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def stamps(name):
    return [float(l) for l in open(work + "/" + name) if l.strip()]
held = stamps("steps.held")
print("held 3 s (the program's own pace; X server auto-repeat ignored): %d step(s)" % len(held))
keys, steps = stamps("keys.pressed"), stamps("steps.pressed")
if len(steps) < 2:
    print("bench-strip-keys: fewer than two steps seen"); sys.exit(2)
sent = keys[-1] - keys[0]
span = steps[-1] - steps[0]
gaps = [b - a for a, b in zip(steps, steps[1:])]
# Key i made step i (every key is a step while the strip can move).
delays = [s - k for k, s in zip(keys, steps)]
rate = (len(steps) - 1) / span
worst, late = max(gaps) * 1000, max(delays) * 1000
met = len(steps) == len(keys) and rate >= 25 and worst <= 50 and late <= 50
print("pressed: %d steps for %d keys sent in %.2f s (%.1f keys/s): %.1f steps/s, longest gap %.1f ms, median %.1f ms; "
      "key to step: median %.1f ms, longest %.1f ms: %s"
      % (len(steps), len(keys), sent, (len(keys) - 1) / sent, rate, worst, sorted(gaps)[len(gaps) // 2] * 1000,
         sorted(delays)[len(delays) // 2] * 1000, late, "met" if met else "NOT met"))
sys.exit(0 if met else 1)
PY
