#!/usr/bin/env bash
# Peak resident memory of the real program on the machine's own build and on a build for another
# processor under its emulator, side by side in one run, under Xvfb:
# - start: 50,000 albums (1,000 artist folders x 50 album folders x one empty .mp3), from exec
#   until the strip is on the screen and a second after. Goal: within 40 MiB.
# - walk: 200 albums with 1000 x 1000 JPEG covers, Right pressed until the strip has stepped
#   through every album (each step starts with the line "LoadCoverList:"). Goal: within 64 MiB.
#   tools/bench-memory.sh [ARCH]          (default armhf; needs build/ and build-ARCH/)
# The machine's own build is judged by its process's VmHWM. Under qemu-user that process is the
# emulator with the program inside it: its VmHWM holds the emulator's own memory too (its code, the
# translated code, its heap and the host's libraries) and overstates the program's. A 32-bit program
# lives in the emulator's lowest 4 GiB, the emulator above them: the program's own resident memory is
# the sum of the resident sizes of the mappings below 4 GiB (/proc/PID/smaps), sampled every 0.1 s
# while it runs, and that peak is what the goal judges for armhf and i386. The same sampling of the
# whole process beside the native VmHWM shows how much a sampled peak can miss.
# Reports each peak and its ratio to the goal; exits 0 when both builds meet both goals, 1 when
# not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-armhf}
native=$root/build/ondrel
emulated=$root/build-$arch/emulated/ondrel
[ -x "$native" ] || { echo "bench-memory: no program at $native (build it first)" >&2; exit 2; }
[ -x "$emulated" ] || { echo "bench-memory: no $emulated (tools/cross-build.sh $arch)" >&2; exit 2; }

case $arch in
  armhf | i386) split=yes ;;
  *) split=no ;;  # a 64-bit program's mappings are not told from the emulator's by their place
esac

bin=$native
source "$root/tools/bench-lib.sh"
bench_setup bench-memory memory
sampler=""
bench_cleanup_more() { [ -n "$sampler" ] && kill "$sampler" 2>/dev/null; }

echo "making 50,000 albums and 200 albums with 1000 x 1000 covers ..."
large=$work/large
bench_home "$large"
for a in $(seq -w 1 1000); do
  mkdir -p "$large/Music/Artist $a/Album "{01..50}
  touch "$large/Music/Artist $a/Album "{01..50}/1.mp3
done
covers=$work/covers
bench_home "$covers"
bench_pictures jpg -size 1000x1000 plasma:fractal -blur 0x1 -quality 90
bench_cover_albums "$covers/Music" 200 jpg

bench_xvfb

# log_count TEXT: lines of the log that hold TEXT; a step's own line is "LoadCoverList:" alone.
log_count() {
  if [ "$1" = "LoadCoverList:" ]; then LC_ALL=C grep -caxF -- "$1" "$work/log" 2>/dev/null || true
  else LC_ALL=C grep -caF -- "$1" "$work/log" 2>/dev/null || true; fi
}
# wait_count TEXT N SECONDS: until N lines of the log hold TEXT.
wait_count() {
  local i
  for i in $(seq 1 $(($3 * 10))); do
    [ "$(log_count "$1")" -ge "$2" ] && return 0
    kill -0 "$app" 2>/dev/null || die "the program ended early"
    sleep 0.1
  done
  die "the log showed \"$1\" $(log_count "$1") times, not $2, within $3 s"
}
peak_kib() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$app/status"; }
# resident_kib PID: three sums in KiB, "LOW ALL VMRSS": the Rss in smaps of the mappings below 4 GiB,
# of all mappings, and the kernel's VmRSS.
resident_kib() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { split($1, range, "-"); low = length(range[1]) <= 8 }
       /^Rss:/ { all += $2; if (low) below += $2 }
       /^VmRSS:/ { rss = $2 }
       END { print below + 0, all + 0, rss + 0 }' "/proc/$1/smaps" "/proc/$1/status" 2>/dev/null
}
# sample PID: the highest of each resident_kib sum, every 0.1 s, into $work/sampled until the
# process ends.
sample() {
  local low=0 all=0 rss=0 l a r
  echo "0 0 0" > "$work/sampled"
  while kill -0 "$1" 2>/dev/null; do
    read -r l a r < <(resident_kib "$1")
    [ "${l:-0}" -gt "$low" ] && low=$l
    [ "${a:-0}" -gt "$all" ] && all=$a
    [ "${r:-0}" -gt "$rss" ] && rss=$r
    # Replaced whole, so that a reader never meets the file emptied for its next line.
    echo "$low $all $rss" > "$work/sampled.new" && mv -f "$work/sampled.new" "$work/sampled"
    sleep 0.1
  done
}

quit() {
  local wid
  wid=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && xdotool key --window "$wid" Escape 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  sampler=""
}

# start PROGRAM HOME: the program from the source folder, its log in $work/log, its resident memory
# sampled (sample), until the strip is drawn.
start() {
  (cd "$root" && HOME=$2 exec "$1") > "$work/log" 2>&1 &
  app=$!
  sample "$app" &
  sampler=$!
  wait_count "About to draw control arrows" 1 600
}
# measured: PEAK (VmHWM) and the highest samples LOW, ALL and RSS (sample), KiB, before the quit.
measured() {
  PEAK=$(peak_kib)
  sleep 0.2
  read -r LOW ALL RSS < "$work/sampled"
}

# peak_start PROGRAM: measured at the strip on 50,000 albums.
peak_start() {
  start "$1" "$large"
  sleep 1
  measured
  quit
}

# peak_walk PROGRAM: measured after stepping through the 200 covered albums.
peak_walk() {
  local wid="" first sent=0
  start "$1" "$covers"
  wid=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || die "no window"
  first=$(log_count "LoadCoverList:")
  # The strip stops at the last album, 199 steps from the first. The keys go in rounds, each waited
  # for, so that a slow emulated program is never handed more keys than it has taken.
  while [ "$sent" -lt 199 ]; do
    xdotool key --window "$wid" --delay 40 --repeat 10 Right 2>/dev/null
    sent=$((sent + 10 > 199 ? 199 : sent + 10))
    wait_count "LoadCoverList:" "$((first + sent))" 300
  done
  sleep 1
  measured
  quit
}

status=0
report() {  # report GOAL-MIB NAME KIB [judged]: the figure and its ratio; a judged one sets the status
  local ratio
  ratio=$(awk -v k="$3" -v g="$1" 'BEGIN { printf "%.2f", k / 1024 / g }')
  printf '%-52s %6.1f MiB  ratio to %d MiB: %s\n' "$2" "$(awk -v k="$3" 'BEGIN { print k / 1024 }')" "$1" "$ratio"
  [ "${4:-}" = judged ] || return 0
  awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || status=1
}
host=$(dpkg --print-architecture)
# measure GOAL-MIB WHAT peak_start|peak_walk: both builds, one after the other.
measure() {
  "$3" "$native"
  report "$1" "$2, $host, VmHWM (judged)" "$PEAK" judged
  report "$1" "$2, $host, VmRSS sampled" "$RSS"
  report "$1" "$2, $host, smaps sampled" "$ALL"
  "$3" "$emulated"
  report "$1" "$2, $arch, qemu's VmHWM" "$PEAK"
  report "$1" "$2, $arch, qemu's smaps sampled" "$ALL"
  if [ "$split" = yes ]; then
    report "$1" "$2, $arch, smaps below 4 GiB sampled (judged)" "$LOW" judged
  else
    report "$1" "$2, $arch, qemu's VmHWM (judged)" "$PEAK" judged
  fi
}
measure 40 "start, 50,000 albums" peak_start
measure 64 "walk, 200 covers" peak_walk
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
