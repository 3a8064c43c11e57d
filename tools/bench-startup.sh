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
source "$root/tools/bench-lib.sh"
bench_setup bench-startup startup
[ -z "$other" ] || [ -x "$other" ] || { echo "bench-startup: no program at $other" >&2; exit 2; }

home=$work/home
music=$home/Music
echo "generating 10,000 albums in $music ..."
bench_home "$home"
for a in $(seq -w 1 500); do
  artist="$music/Artist $a"
  mkdir -p "$artist/Album "{01..20}
  touch "$artist/Album "{01..20}/{1..5}.mp3
done

bench_xvfb
export HOME="$home"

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
  wait_log "$strip" 600 "the strip was never drawn (see $log)"
  read -r app t0 < "$work/t0"
  wid=$(window) || die "no window"
  quit_program "$wid"
  stop_stamper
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

find "$music" -name '*.mp3' > /dev/null   # warm the cache for both
finds=() starts=() others=()
for r in $(seq 1 "$rounds"); do
  f=$(time_find)
  time_start "$bin"
  finds+=("$f") starts+=("$START_S")
  echo "round $r: find ${f}s, program exec to strip ${START_S}s (ratio $(ratio "$START_S" "$f"))"
  echo "  $PHASES"
  if [ -n "$other" ]; then
    time_start "$other"
    others+=("$START_S")
    echo "  compared program: exec to strip ${START_S}s; $PHASES"
  fi
done
mf=$(printf '%s\n' "${finds[@]}" | median)
ms=$(printf '%s\n' "${starts[@]}" | median)
ratio=$(ratio "$ms" "$mf")
if [ -n "$other" ]; then
  mo=$(printf '%s\n' "${others[@]}" | median)
  echo "median of the compared program ($other): ${mo}s, ratio $(ratio "$mo" "$mf")"
fi
echo "median: find ${mf}s, program exec to strip ${ms}s, ratio ${ratio} (goal <= ${goal})"
awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'
