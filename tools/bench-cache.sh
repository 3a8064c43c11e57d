#!/usr/bin/env bash
# Start-up from the library cache: tools/bench-cache.sh [BUILD-DIR] [ROUNDS]
#
# Generates 50,000 albums (500 artist folders x 100 album folders x 2 empty .mp3 files, 100,000
# files) and 1,000 albums (10 x 100 x 2) under /tmp, each with a scratch HOME whose settings point
# at it, and runs the program once on each to write its cache. Then, side by side:
#  - ROUNDS times (default 3): `find MUSIC -name '*.mp3'` over the 50,000 albums, and the program
#    from its exec until the strip is on the screen with a valid cache, under Xvfb; then the time
#    its keeper's walk behind the strip took (from the strip to its "Library check:" line), the
#    slowest answer to Right (key sent to the step's first log line) pressed 10 times a second
#    during that walk, and the program's peak memory (VmHWM) after it;
#  - the file-system calls (stat, open, getdents: strace) the program makes before the strip shows,
#    for 1,000 and for 50,000 albums.
# Goals: exec to strip <= 0.25 x find; peak memory <= 40 MiB; the walk behind the strip <= 1.2 x
# find; keys answered within 20 ms; the two counts of calls within 10 of each other. Exits 0 when all are met, 1 when one is
# not, 2 on a set-up error. Everything runs with a warm file system cache.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
bin=${ONDREL_BIN:-$build/ondrel}
source "$root/tools/bench-lib.sh"
bench_setup bench-cache cache
bench_need strace strace

# library NAME ARTISTS: a HOME at $work/NAME with ARTISTS x 100 albums of 2 files.
library() {
  local home=$work/$1 artists=$2 a
  bench_home "$home"
  for a in $(seq -w 1 "$artists"); do
    mkdir -p "$home/Music/Artist $a/Album "{001..100}
    touch "$home/Music/Artist $a/Album "{001..100}/{1,2}.mp3
  done
}
echo "generating 50,000 and 1,000 albums in $work ..."
library big 500
library small 10

bench_xvfb
strip_line="About to draw control arrows"
check_line="Library check: "

# run HOME WAIT-FOR [WRAPPER...]: one start of the program until WAIT-FOR is logged, then Escape;
# sets T0 (the exec's stamp) and HWM (peak memory in KiB just before the quit).
run() {
  local home=$1 until=$2 log=$work/log wid="" i
  shift 2
  start_stamper
  (cd "$root" && echo "$BASHPID $EPOCHREALTIME" > "$work/t0" && HOME=$home exec "$@" "$bin") > "$work/fifo" 2>&1 &
  local sender=""
  if [ -n "${KEYS:-}" ]; then
    # Right pressed 10 times a second from the strip's first showing on, while the keeper walks.
    for i in $(seq 1 1200); do LC_ALL=C grep -qaF -- "$strip_line" "$log" && break; sleep 0.01; done
    wid=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
    python3 "$root/tools/xtest-keys.py" press Right 10 "$KEYS" > "$work/keys" &
    sender=$!
  fi
  wait_log "$until" 3600 "never logged: $until"
  read -r app T0 < "$work/t0"
  [ -n "$sender" ] && wait "$sender"
  wid=$(window) || die "no window"
  HWM=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app/status" 2>/dev/null)
  quit_program "$wid" 600
  stop_stamper
}

# The first starts write the caches (the walk happens at start, as on a first start).
for lib in small big; do
  run "$work/$lib" "Library cache written:"
done
LC_ALL=C grep -qaF "Album Count: 50000" "$work/log" || die "the first start did not find 50,000 albums"

find "$work/big/Music" -name '*.mp3' > /dev/null
finds=() starts=() checks=() hwms=() keyms=()
for r in $(seq 1 "$rounds"); do
  t=$(now)
  find "$work/big/Music" -name '*.mp3' > /dev/null
  f=$(elapsed "$t" "$(now)")
  KEYS=5 run "$work/big" "$check_line"
  LC_ALL=C grep -qaF "Library cache: 50000 albums" "$work/log" || die "the start did not use the cache"
  s=$(elapsed "$T0" "$(stamp "$work/log" "$strip_line")")
  c=$(elapsed "$(stamp "$work/log" "$strip_line")" "$(stamp "$work/log" "$check_line")")
  # Key to step: each key sent before the walk's end against the next step's first line.
  k=$(python3 - "$work/keys" "$work/log" "$(stamp "$work/log" "$strip_line")" "$(stamp "$work/log" "$check_line")" <<'PY'
import sys
keys = [float(l) for l in open(sys.argv[1]) if l.strip()]
strip, end = float(sys.argv[3]), float(sys.argv[4])
steps = [float(l.split()[0]) for l in open(sys.argv[2], errors="replace")
         if l.split()[1:] == ["LoadCoverList:"] and float(l.split()[0]) > strip]
worst, counted = 0.0, 0
for t in keys:
    if t >= end: continue
    later = [s for s in steps if s >= t]
    if not later: continue
    worst, counted = max(worst, later[0] - t), counted + 1
print("%.1f %d" % (worst * 1000, counted))
PY
)
  finds+=("$f") starts+=("$s") checks+=("$c") hwms+=("$HWM") keyms+=("${k% *}")
  echo "round $r: find ${f}s; exec to strip ${s}s (ratio $(ratio "$s" "$f")); walk behind the strip ${c}s (ratio $(ratio "$c" "$f")); peak memory ${HWM} KiB; keys during the walk: ${k#* } answered, slowest ${k% *} ms"
done

# calls SIZE: stat, open and getdents calls of all threads before the strip's log line is written.
calls() {
  local trace=$work/trace-$1
  run "$work/$1" "$strip_line" strace -f -qq -o "$trace" -e trace=%stat,%file,getdents64,getdents,write -s 64
  awk -v mark="$strip_line" 'index($0, mark) && /write\(/ { exit }
       /(stat|open|getdents|access|readlink)[a-z0-9]*\(/ && !/write\(/ { n++ } END { print n + 0 }' "$trace"
}
small_calls=$(calls small)
big_calls=$(calls big)
echo "file-system calls before the strip: ${small_calls} for 1,000 albums, ${big_calls} for 50,000"

mf=$(printf '%s\n' "${finds[@]}" | median)
ms=$(printf '%s\n' "${starts[@]}" | median)
mc=$(printf '%s\n' "${checks[@]}" | median)
mh=$(printf '%s\n' "${hwms[@]}" | median)
mk=$(printf '%s\n' "${keyms[@]}" | sort -n | tail -n 1)
echo "median: find ${mf}s, exec to strip ${ms}s ratio $(ratio "$ms" "$mf") (goal <= 0.25), walk behind ${mc}s ratio $(ratio "$mc" "$mf") (goal <= 1.2), peak memory $((mh / 1024)) MiB (goal <= 40), slowest key during the walk ${mk} ms (goal <= 20)"
awk -v s="$ms" -v c="$mc" -v f="$mf" -v h="$mh" -v a="$small_calls" -v b="$big_calls" -v k="$mk" \
  'BEGIN { d = a - b; if (d < 0) d = -d; exit !(s <= 0.25 * f && c <= 1.2 * f && h <= 40 * 1024 && d <= 10 && k <= 20) }'
