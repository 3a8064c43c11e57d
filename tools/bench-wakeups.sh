#!/usr/bin/env bash
# Wake-ups of the whole process tree (the program, its threads, MPlayer): tools/bench-wakeups.sh
#   [BUILD-DIR] [SECONDS]
#
# A battery lasts as long as the processor may sleep, and every thread of the program and of the
# player it drives counts. Under Xvfb, on a PulseAudio of its own with a null sink, with MPlayer and
# with mpv, it starts the program on a small library and counts the context switches of every thread
# of the program and of its children (from /proc/<pid>/task/*/status) over SECONDS (default 60)
# each: idle on the main screen with nothing played yet, playing a two-minute track, and paused.
# Then it times a press of Space on the paused track until PulseAudio reports its stream running
# again, and a press of Return on the idle program until its first track's stream runs.
#
# Side by side in the same run, the same measurements of a baseline program: ONDREL_BASELINE_BIN,
# or else the program built from BASELINE_REV (default b7bfb73, before the player learnt to rest)
# into a scratch worktree.
#
# Goals: nothing playing (idle or paused) at most 2 wake-ups a second for the whole tree with either
# player; playing at most half the baseline's wake-ups; Space and Return sound within 0.3 s.
# Exits 0 when all hold, 1 when one does not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
span=${2:-60}
bin=${ONDREL_BIN:-$build/ondrel}
rev=${BASELINE_REV:-b7bfb73}
source "$root/tools/bench-lib.sh"
bench_setup bench-wakeups wake
pulse="" baseline_tree=""
bench_cleanup_more() {
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
  [ -n "$baseline_tree" ] && git -C "$root" worktree remove --force "$baseline_tree" 2>/dev/null
}

baseline=${ONDREL_BASELINE_BIN:-}
if [ -z "$baseline" ]; then
  echo "building the baseline ($rev) ..."
  baseline_tree=$work/baseline-src
  git -C "$root" worktree add -q --detach "$baseline_tree" "$rev" || die "no revision $rev"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$baseline_tree" -B "$work/baseline-build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDREL_TESTS=OFF \
    "${launcher[@]}" >/dev/null || die "the baseline does not configure"
  cmake --build "$work/baseline-build" -j2 --target ondrel >/dev/null || die "the baseline does not build"
  baseline=$work/baseline-build/ondrel
fi
[ -x "$baseline" ] || die "no baseline program at $baseline"

home=$work/home
music=$home/Music
mkdir -p "$home/.ondrel" "$home/.mplayer" "$home/.config/mpv" "$home/.config/pulse" || die "cannot make $home"
echo "ao=pulse" > "$home/.mplayer/config"
echo "ao=pulse" > "$home/.config/mpv/mpv.conf"
echo "autospawn = no" > "$home/.config/pulse/client.conf"
echo "generating the library ..."
bench_small_library "$music"

bench_xvfb
export HOME="$home" XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-null-sink sink_name=bench" --load=module-native-protocol-unix > "$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 1 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || die "PulseAudio did not start"

# The program and every process below it.
tree() {
  local pids=("$app") i=0 child
  while [ $i -lt ${#pids[@]} ]; do
    for child in $(pgrep -P "${pids[$i]}"); do pids+=("$child"); done
    i=$((i + 1))
  done
  echo "${pids[@]}"
}
# Context switches of every thread of the tree so far: each is a wake-up.
switches() {
  local pid
  for pid in $(tree); do cat /proc/"$pid"/task/*/status 2>/dev/null; done |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# Each thread of the tree with its name and its context switches so far.
threads() {
  local pid task
  for pid in $(tree); do
    for task in /proc/"$pid"/task/*; do
      echo "$pid/${task##*/} $(tr -d ' ' < "$task/comm" 2>/dev/null)" \
        "$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null)"
    done
  done | sort
}
# rate LABEL: the tree's wake-ups a second over the span; with BENCH_DETAIL=1 each thread's share
# goes to standard error.
rate() {
  local s0 s1 t0 t1
  threads > "$work/threads0"
  s0=$(switches) t0=$EPOCHREALTIME
  sleep "$span"
  s1=$(switches) t1=$EPOCHREALTIME
  if [ "${BENCH_DETAIL:-0}" = 1 ]; then
    threads | join - "$work/threads0" | awk -v s="$t0" -v e="$t1" -v l="$1" \
      '$3 > $5 { printf "  %s: %s %s %.1f/s\n", l, $1, $2, ($3 - $5) / (e - s) }' >&2
  fi
  awk -v n="$((s1 - s0))" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.1f", n / (e - s) }'
}
# Milliseconds from now until PulseAudio has a stream that is not corked.
sounding() {
  local t0=$EPOCHREALTIME
  for _ in $(seq 1 500); do
    pactl list sink-inputs 2>/dev/null | grep -q "Corked: no" && break
    sleep 0.005
  done
  awk -v s="$t0" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.0f", 1000 * (e - s) }'
}

# run BIN PLAYER: sets IDLE PLAYING PAUSED (wake-ups a second) and RESUME_MS FIRST_MS.
run() {
  printf 'touchscreen=no\nmusicdir=%s\naudio=default\nplayer=%s\n' "$music" "$2" > "$home/.ondrel/ondrel.conf"
  rm -f "$home/.ondrel/resume.conf"
  (cd "$root" && exec "$1") > "$log" 2>&1 &
  app=$!
  wait_log "About to draw control arrows" 300
  local wid
  wid=$(window) || die "no window"
  sleep 2   # the first paint and the player's start are done
  IDLE=$(rate "$2 idle")
  xdotool key --window "$wid" Return 2>/dev/null
  FIRST_MS=$(sounding)
  wait_log "Set TrackLength: 120" 300
  sleep 2
  PLAYING=$(rate "$2 playing")
  xdotool key --window "$wid" space 2>/dev/null
  sleep 2
  PAUSED=$(rate "$2 paused")
  xdotool key --window "$wid" space 2>/dev/null
  RESUME_MS=$(sounding)
  grep -qF "Album Finished Playing" "$log" && die "the album ended during the measurement"
  quit_program "$wid"
}

status=0
printf '%-8s %-9s %8s %8s %8s %10s %10s\n' player program idle/s paused/s playing/s "Return ms" "Space ms"
for player in mplayer mpv; do
  run "$baseline" "$player"
  base_playing=$PLAYING
  printf '%-8s %-9s %8s %8s %8s %10s %10s\n' "$player" baseline "$IDLE" "$PAUSED" "$PLAYING" "$FIRST_MS" "$RESUME_MS"
  run "$bin" "$player"
  printf '%-8s %-9s %8s %8s %8s %10s %10s\n' "$player" this "$IDLE" "$PAUSED" "$PLAYING" "$FIRST_MS" "$RESUME_MS"
  echo "$player: playing, this program's tree wakes $(awk -v a="$PLAYING" -v b="$base_playing" \
    'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }') times as often as the baseline's"
  awk -v i="$IDLE" -v p="$PAUSED" -v w="$PLAYING" -v b="$base_playing" -v f="$FIRST_MS" -v r="$RESUME_MS" \
    'BEGIN { exit !(i <= 2 && p <= 2 && w <= b / 2 && f <= 300 && r <= 300) }' || status=1
done
echo "goals: idle and paused <= 2 wake-ups/s; playing <= half the baseline's; Return and Space sound within 300 ms"
exit $status
