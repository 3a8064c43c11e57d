#!/usr/bin/env bash
# The program's own processor use and wake-ups: tools/bench-cpu.sh [BUILD-DIR] [SECONDS]
#
# Under Xvfb, with MPlayer on its null sound output, starts the program on a small library and
# measures its CPU time (user + system, all its threads, from /proc/<pid>/stat; the MPlayer child
# is not counted) and its wake-ups (voluntary context switches of all its threads, from
# /proc/<pid>/task/*/status) over SECONDS (default 60) idle on the main screen, then over SECONDS
# while it plays an album of two-minute tracks. MPlayer's own figures are reported beside them.
# While playing it also counts the progress bar's refreshes (the position queries the program
# sends MPlayer, seen with strace for 10 s) and times ten key presses, from xdotool's start to the
# key's log line.
# All of it twice: without a session bus, then on a private session bus with a listener to the
# program's media controls (MPRIS), so the two show what serving the bus costs the main loop.
# Shares are of one core. Exits 0 when the program stays within 1 % and 2 wake-ups a second idle and
# 2 % and 10 wake-ups a second playing, and the bus adds at most a quarter to its processor use,
# 1 when it does not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
span=${2:-60}
bin=${ONDREL_BIN:-$build/ondrel}
idle_goal=1 playing_goal=2 bus_goal=1.25 idle_wake_goal=2 playing_wake_goal=10
source "$root/tools/bench-lib.sh"
bench_setup bench-cpu cpu
bus_pids=()
bench_cleanup_more() { local pid; for pid in "${bus_pids[@]}"; do kill "$pid" 2>/dev/null; done; }

home=$work/home
music=$home/Music
bench_home "$home"
echo "generating the library ..."
bench_small_library "$music"

bench_xvfb
export HOME="$home"

hz=$(getconf CLK_TCK)
mplayer_of() { pgrep -P "$app" -x mplayer | head -n 1; }

# measure LABEL: the shares of one core used by the program and by its MPlayer over the span.
measure() {
  local mp a0 m0 t0 a1 m1 t1
  mp=$(mplayer_of)
  [ -n "$mp" ] || die "no MPlayer child"
  a0=$(ticks "$app") m0=$(ticks "$mp") aw0=$(wakeups "$app") mw0=$(wakeups "$mp") t0=$EPOCHREALTIME
  sleep "$span"
  a1=$(ticks "$app") m1=$(ticks "$mp") aw1=$(wakeups "$app") mw1=$(wakeups "$mp") t1=$EPOCHREALTIME
  [ "$(mplayer_of)" = "$mp" ] || die "MPlayer was restarted during the measurement"
  read -r PROGRAM_PCT MPLAYER_PCT PROGRAM_WAKE MPLAYER_WAKE < <(awk -v a="$((a1 - a0))" -v m="$((m1 - m0))" \
    -v aw="$((aw1 - aw0))" -v mw="$((mw1 - mw0))" -v hz="$hz" -v s="$t0" -v e="$t1" \
    'BEGIN { d = (e - s) * hz; printf "%.2f %.2f %.1f %.1f\n", 100 * a / d, 100 * m / d, aw / (e - s), mw / (e - s) }')
  echo "$1: program ${PROGRAM_PCT} % of one core and ${PROGRAM_WAKE} wake-ups/s, MPlayer ${MPLAYER_PCT} % and" \
    "${MPLAYER_WAKE} wake-ups/s (over $(awk -v s="$t0" -v e="$t1" 'BEGIN { printf "%.1f", e - s }') s)"
}

# While playing: how often the bar is refreshed (each refresh asks MPlayer for the position once),
# and how soon a key is answered ("q" with under eight albums logs a line at once).
bar_and_keys() {
  local span=10 queries lat
  timeout "$span" strace -f -qq -e trace=sendto,write -e signal=none -o "$work/strace" -p "$app" 2>/dev/null
  queries=$(grep -c "get_time_pos" "$work/strace" 2>/dev/null)
  echo "progress bar while playing: $queries refreshes in $span s, one every" \
    "$(awk -v n="$queries" -v s="$span" 'BEGIN { if (n > 0) printf "%.2f", s / n; else print "-" }') s"
  # One xdotool reads the presses from a pipe, so its start is not counted; the log is watched in
  # the same process that sends them.
  lat=$(python3 - "$log" "$wid" <<'PY'
import subprocess, sys, time
log, wid = sys.argv[1], sys.argv[2]
tool = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
count = lambda: open(log, "rb").read().count(b"Key Search Disabled")
out = []
for _ in range(10):
    before = count()
    t0 = time.monotonic()
    tool.stdin.write("key --window %s q\n" % wid)
    tool.stdin.flush()
    while count() == before and time.monotonic() - t0 < 5:
        time.sleep(0.0005)
    out.append("%.1f" % (1000 * (time.monotonic() - t0)))
    time.sleep(0.3)
tool.stdin.close()
tool.wait()
print(" ".join(out))
PY
)
  echo "key press to its log line while playing, ms: $lat"
}

# run_once LABEL: the program started afresh, idle then playing; sets IDLE and PLAYING.
run_once() {
  echo "-- $1"
  (cd "$root" && exec "$bin") > "$log" 2>&1 &
  app=$!
  wait_log "About to draw control arrows" 200
  sleep 2   # the first paint and MPlayer's start are done
  measure "idle on the main screen"
  IDLE=$PROGRAM_PCT IDLE_WAKE=$PROGRAM_WAKE

  wid=$(window) || die "no window"
  xdotool key --window "$wid" Return 2>/dev/null
  wait_log "Set TrackLength: 120" 200
  sleep 2
  measure "playing a two-minute track"
  PLAYING=$PROGRAM_PCT PLAYING_WAKE=$PROGRAM_WAKE
  grep -qF "Album Finished Playing" "$log" && die "the album ended during the measurement"
  bar_and_keys

  quit_program "$wid"
  rm -f "$home/.ondrel/resume.conf"   # the second run starts where the first did
}

unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
run_once "no session bus"
idle=$IDLE playing=$PLAYING idle_wake=$IDLE_WAKE playing_wake=$PLAYING_WAKE

{ read -r address && read -r pid; } < <(dbus-daemon --session --fork --nopidfile --address="unix:path=$work/bus" \
  --print-address=1 --print-pid=1) || die "no dbus-daemon"
bus_pids+=("$pid")
export DBUS_SESSION_BUS_ADDRESS=$address
# A desktop widget's share of the traffic: every change the program announces is received.
dbus-monitor --session "type='signal',path='/org/mpris/MediaPlayer2'" > "$work/signals" 2>&1 &
bus_pids+=($!)
run_once "on a session bus, with a listener"
grep -qF "MPRIS: Offered on the session bus" "$log" || die "the program did not offer its controls on the bus"
grep -qF "PlaybackStatus" "$work/signals" || die "the listener heard nothing"
bus_idle=$IDLE bus_playing=$PLAYING

echo "on a bus / without: idle $(ratio "$bus_idle" "$idle"), playing $(ratio "$bus_playing" "$playing")"
echo "goals: idle <= ${idle_goal} % and ${idle_wake_goal} wake-ups/s, playing <= ${playing_goal} % and" \
  "${playing_wake_goal} wake-ups/s, on a bus at most ${bus_goal} times the processor use"
awk -v i="$idle" -v p="$playing" -v bi="$bus_idle" -v bp="$bus_playing" -v ig="$idle_goal" -v pg="$playing_goal" \
  -v bg="$bus_goal" -v iw="$idle_wake" -v pw="$playing_wake" -v iwg="$idle_wake_goal" -v pwg="$playing_wake_goal" \
  'BEGIN { exit !(i <= ig && p <= pg && bi <= ig && bp <= pg && bi <= bg * i + 0.05 && bp <= bg * p + 0.05 &&
                  iw <= iwg && pw <= pwg) }'
