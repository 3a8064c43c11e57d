#!/usr/bin/env bash
# Start-up time on a large library: tools/bench-startup.sh [BUILD-DIR] [ROUNDS]
#
# Generates 10,000 albums (500 artist folders x 20 album folders x 5 empty .mp3 files) under
# /tmp, with a scratch HOME whose settings point at that folder. Then, ROUNDS times (default 3),
# times `find MUSIC -name '*.mp3'` and the program from its exec until the album strip is on the
# screen (the log line written right after the strip's draw and flip), under Xvfb, and quits it.
# Each start is a first start: the library cache of the run before is removed.
# Every log line is stamped as it arrives, which also shows where the time goes.
# Reports the medians and their ratio; exits 0 when the program takes at most 1.2 times find's
# time, 1 when it takes longer, 2 on a set-up error. Both run with a warm file system cache.
# ONDREL_COMPARE=OTHER-BINARY adds another build of the program to every round, run the same way
# right after the first, and reports its median and ratio too (for before/after figures).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
bin=${ONDREL_BIN:-$build/ondrel}
other=${ONDREL_COMPARE:-}
goal=1.2
[ -x "$bin" ] || { echo "bench-startup: no program at $bin (build it first)" >&2; exit 2; }
[ -z "$other" ] || [ -x "$other" ] || { echo "bench-startup: no program at $other" >&2; exit 2; }

work=$(mktemp -d /tmp/ondrel-bench-startup-XXXXXX)
XVFB_PID=""
app="" STAMPER=""
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null
  [ -n "$STAMPER" ] && kill "$STAMPER" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
die() { echo "bench-startup: $*" >&2; [ -f "$work/log" ] && tail -n 5 "$work/log" >&2; exit 2; }

home=$work/home
music=$home/Music
echo "generating 10,000 albums in $music ..."
mkdir -p "$home/.ondrel" "$home/.mplayer" "$music" || die "cannot make $home"
for a in $(seq -w 1 500); do
  artist="$music/Artist $a"
  mkdir -p "$artist/Album "{01..20}
  touch "$artist/Album "{01..20}/{1..5}.mp3
done
printf 'touchscreen=no\nmusicdir=%s\naudio=default\n' "$music" > "$home/.ondrel/ondrel.conf"
echo "ao=null" > "$home/.mplayer/config"

source "$root/tools/xvfb.sh"
start_xvfb "$work" || die "no X server"
export HOME="$home"

now() { echo "$EPOCHREALTIME"; }
# Seconds between two stamps, as a decimal.
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
# The stamper: reads the program's output from a FIFO and writes each line with the wall clock
# of the read that brought it. It is up and reading (it writes "ready") before the program starts,
# so its own start-up is not counted, and it reads in large pieces to cost the program little.
start_stamper() {
  rm -f "$work/fifo" "$work/log"
  mkfifo "$work/fifo" || die "cannot make a FIFO"
  python3 "$root/tools/stamp-lines.py" <> "$work/fifo" > "$work/log" &
  STAMPER=$!
  for _ in $(seq 1 200); do grep -q ready "$work/log" 2>/dev/null && return 0; sleep 0.05; done
  die "the line stamper did not start"
}
# stamp FILE TEXT: the stamp of the first line of FILE that holds TEXT.
stamp() { LC_ALL=C grep -aF -m1 -- "$2" "$1" | cut -d' ' -f1; }

time_find() {
  local t0
  t0=$(now)
  find "$music" -name '*.mp3' > /dev/null
  elapsed "$t0" "$(now)"
}

strip_line="About to draw control arrows"   # logged right after the strip is drawn and shown

# One start of PROGRAM: sets START_S (exec to strip, in seconds) and PHASES, and leaves the stamped
# log in $work/log.
time_start() {
  local program=$1 log=$work/log strip=$strip_line t0 wid="" i
  rm -f "$home/.ondrel/albums.cache"  # the walk at start is measured here; tools/bench-cache.sh times the cache
  start_stamper
  (cd "$root" && echo "$BASHPID $EPOCHREALTIME" > "$work/t0" && exec "$program") > "$work/fifo" 2>&1 &
  for i in $(seq 1 600); do
    LC_ALL=C grep -qaF -- "$strip" "$log" && break
    sleep 0.05
  done
  read -r app t0 < "$work/t0"
  LC_ALL=C grep -qaF -- "$strip" "$log" || die "the strip was never drawn (see $log)"
  for i in $(seq 1 100); do
    wid=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || die "no window"
  xdotool key --window "$wid" Escape 2>/dev/null
  for i in $(seq 1 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app" 2>/dev/null && die "the program did not quit"
  wait "$app" || die "the program ended with status $?"
  app=""
  sleep 0.2   # the stamper holds the FIFO open itself: give it the last lines, then end it
  kill "$STAMPER"
  wait "$STAMPER" 2>/dev/null
  LC_ALL=C grep -qaF "Album Count: 10000" "$log" || die "the scan did not find 10,000 albums"
  LC_ALL=C grep -qaF "Unloading mplayer process" "$log" || die "the program did not quit normally"
  START_S=$(elapsed "$t0" "$(stamp "$log" "$strip")")
  PHASES=$(phases "$t0" "$log")
}

# Where the start-up time goes: seconds from each landmark of the log to the next. The scan runs
# while MPlayer starts; "rest of the scan" is the part that was left at its turn.
phases() {
  local t=$1 log=$2 name text at out=""
  for name in "exec:Debug Mode: Active" "settings folder:confprefix3:" "window and checks:Audio output set to" \
              "MPlayer:BuildLists:" "first paint:SeekDir: Starting scan" "rest of the scan:Album Count:" "strip:$strip_line"; do
    text=${name#*:}
    at=$(stamp "$log" "$text")
    out+="${name%%:*} $(elapsed "$t" "$at"), "
    t=$at
  done
  echo "${out%, }"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

find "$music" -name '*.mp3' > /dev/null   # warm the cache for both
finds=() starts=() others=()
for r in $(seq 1 "$rounds"); do
  f=$(time_find)
  time_start "$bin"
  finds+=("$f") starts+=("$START_S")
  echo "round $r: find ${f}s, program exec to strip ${START_S}s (ratio $(awk -v s="$START_S" -v f="$f" 'BEGIN { printf "%.2f", s / f }'))"
  echo "  $PHASES"
  if [ -n "$other" ]; then
    time_start "$other"
    others+=("$START_S")
    echo "  compared program: exec to strip ${START_S}s; $PHASES"
  fi
done
mf=$(printf '%s\n' "${finds[@]}" | median)
ms=$(printf '%s\n' "${starts[@]}" | median)
ratio=$(awk -v s="$ms" -v f="$mf" 'BEGIN { printf "%.2f", s / f }')
if [ -n "$other" ]; then
  mo=$(printf '%s\n' "${others[@]}" | median)
  echo "median of the compared program ($other): ${mo}s, ratio $(awk -v s="$mo" -v f="$mf" 'BEGIN { printf "%.2f", s / f }')"
fi
echo "median: find ${mf}s, program exec to strip ${ms}s, ratio ${ratio} (goal <= ${goal})"
awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'
