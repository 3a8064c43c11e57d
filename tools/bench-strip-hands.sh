#!/usr/bin/env bash
# The strip under the hand, on the real program under Xvfb, pointer and keys through XTEST
# (tools/xtest-keys.py) at exact times, 2,000 albums whose covers (1000 x 1000 JPEG, each album a file
# name of its own) the program has never shown. One start, in this order:
# - rest: the program's CPU time and wake-ups (voluntary context switches of all its threads) over
#   REST seconds on the main screen, the strip at rest;
# - hold: Right held down for 3 s: the albums it passes;
# - drag: a press on the centre cover moved 600 pixels left at 60 moves a second, then let go;
# - flicks: 300 pixels in 50 ms and let go, again and again until the strip has passed 2,000 albums,
#   with the program's peak memory (VmHWM) against its resident memory at rest before;
# - rest again: CPU time and wake-ups as at first.
# With ONDREL_FRAME_LOG set the program logs each frame of the strip in motion ("Strip frame:
# MILLISECONDS CPU-MILLISECONDS POINTER-X POSITION": the time painting took, and the processor time
# the main thread spent on it, which the machine's load does not stretch); its log is stamped line
# by line as it comes (tools/stamp-lines.py). BENCH_KEEP=1 keeps the work folder with the log.
#   tools/bench-strip-hands.sh [BUILD-DIR [REST-SECONDS]]
# Goals, each a ratio of two figures of this run:
# - the longest frame of the drag and the flicks against 20 ms: at most 1;
# - for each move of the drag, the time until a frame shows it, against 20 ms (one frame): at most 1;
# - the albums a 3-second hold of Right passes against 60: at least 1;
# - the growth of the peak memory while flicking against the picture budgets (scaled and decoded
#   pictures): at most 1;
# - CPU time and wake-ups at rest after all of it against those before: the same within one tick of
#   CPU and one wake-up a second.
# Exits 0 when met, 1 when not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rest_span=${2:-10}
bin=${ONDREL_BIN:-$build/ondrel}
albums=2000
source "$root/tools/bench-lib.sh"
bench_setup bench-strip-hands hands

home=$work/home music=$work/home/Music
bench_home "$home"
echo "making 7 pictures of 1000 x 1000 and $albums albums, each with a cover file of its own ..."
bench_pictures jpg -size 1000x1000 plasma:fractal -blur 0x1 -quality 90
# Each cover a file of its own name, which the picture cache has not seen and decodes afresh (a hard
# link: 2,000 copies would fill the disk).
python3 - "$work" "$music" "$albums" <<'PY' || die "cannot make the albums"
import os, sys
work, music, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
for a in range(1, count + 1):
    folder = "%s/Artist %04d/Album" % (music, a)
    os.makedirs(folder)
    open(folder + "/1.mp3", "w").close()
    os.link("%s/p%d.jpg" % (work, a % 7 + 1), folder + "/cover.jpg")
PY

bench_xvfb
export HOME="$home" XDG_CACHE_HOME="$home/.cache" ONDREL_FRAME_LOG=1
keys="$root/tools/xtest-keys.py"

start_stamper
(cd "$root" && exec "$bin") > "$work/fifo" 2>&1 &
app=$!
wait_log "About to draw control arrows" 600 "the strip was never drawn"
wid=$(window) || die "no window"
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=')"
ox=$X oy=$Y
xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 2   # start-up's own work is done

position() { LC_ALL=C grep -aF "  Current: " "$work/log" | tail -n 1 | sed 's/.*Current: //'; }
# CPU ticks (user + system, all threads) and voluntary context switches of all threads.
rest() {
  local t0 w0
  t0=$(ticks "$app") w0=$(wakeups "$app")
  sleep "$rest_span"
  echo "$(( $(ticks "$app") - t0 )) $(( $(wakeups "$app") - w0 ))"
}
mark() { wc -l < "$work/log"; }

echo "rest ($rest_span s) ..."
read -r rest_ticks0 rest_wakes0 < <(rest)

echo "hold Right 3 s ..."
from=$(position)
python3 "$keys" hold Right 3 > /dev/null || die "cannot send keys"
sleep 0.5
held=$(( $(position) - from ))
xdotool key --window "$wid" Home 2>/dev/null
sleep 1

echo "drag ..."
drag_from=$(mark)
python3 "$keys" drag $(( ox + 700 )) $(( oy + 83 )) $(( ox + 100 )) $(( oy + 83 )) 1.5 90 0.3 > "$work/moves" ||
  die "cannot send the pointer"
sleep 1
drag_to=$(mark)

echo "flicks through $albums albums ..."
rss_base=$(awk '/^VmRSS/ { print $2 }' "/proc/$app/status")
flicks=0 flick_from=$(mark)
while [ "$(position)" -lt $(( albums - 5 )) ] && [ $flicks -lt 400 ]; do
  python3 "$keys" drag $(( ox + 650 )) $(( oy + 83 )) $(( ox + 350 )) $(( oy + 83 )) 0.05 5 > /dev/null ||
    die "cannot send the pointer"
  flicks=$(( flicks + 1 ))
  sleep 0.3
done
sleep 2
flick_to=$(mark)
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$app/status")
reached=$(position)
# The picture cache's budgets (gui/imagecache.cpp): a twenty-fourth of the machine's memory, at least
# 6 MiB and at most 32 MiB, scaled and decoded pictures together.
budget=$(awk '/^MemTotal/ { b = $2 * 1024 / 24; if (b > 32 * 1048576) b = 32 * 1048576;
  if (b < 6 * 1048576) b = 6 * 1048576; printf "%d", b }' /proc/meminfo)

echo "rest again ($rest_span s) ..."
read -r rest_ticks1 rest_wakes1 < <(rest)
xdotool key --window "$wid" Escape 2>/dev/null
for _ in $(seq 1 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done

python3 - "$work" "$drag_from" "$drag_to" "$flick_from" "$flick_to" "$held" "$rss_base" "$peak" "${budget:-}" \
  "$reached" "$flicks" "$rest_ticks0" "$rest_wakes0" "$rest_ticks1" "$rest_wakes1" "$rest_span" "$(nproc)" <<'PY'
import os, sys
(work, drag_from, drag_to, flick_from, flick_to, held, rss_base, peak, budget, reached, flicks,
 t0, w0, t1, w1, span, cores) = sys.argv[1:]
lines = open(work + "/log", encoding="utf-8", errors="replace").read().split("\n")
def frames(a, b):
    out = []
    for l in lines[int(a):int(b)]:
        p = l.split()
        if len(p) == 7 and p[1] == "Strip" and p[2] == "frame:":
            out.append((float(p[0]), float(p[3]), int(p[5]), float(p[6]), float(p[4])))
    return out
drag, flick = frames(drag_from, drag_to), frames(flick_from, flick_to)
if not drag or not flick:
    print("bench-strip-hands: no frames logged"); sys.exit(2)
longest = max(f[1] for f in drag + flick)
ordered = sorted(f[1] for f in drag + flick)
moves = [(float(t), int(x)) for t, x in (l.split() for l in open(work + "/moves") if l.strip())][1:]
# For each move (the pointer going left), the first frame that shows it or a later one.
lags = []
for sent, x in moves:
    shown = [f[0] for f in drag if f[0] >= sent and f[2] <= x]
    if shown:
        lags.append(shown[0] - sent)
worst_lag = max(lags) * 1000 if lags else float("inf")
tick = 1000.0 / os.sysconf("SC_CLK_TCK")
budget_kb = int(budget) / 1024 if budget else None
growth = int(peak) - int(rss_base)
rows = []
def goal(name, ratio, ok, detail):
    rows.append(ok)
    print("%-34s %-7s %s  %s" % (name, "%.2f" % ratio, "met" if ok else "NOT met", detail))
cpu = sorted(f[4] for f in drag + flick)
goal("longest frame / 20 ms", longest / 20, longest <= 20,
     "(%d frames: median %.1f ms, 99th %.1f ms, longest %.1f ms; processor time median %.1f ms, 99th %.1f ms, "
     "longest %.1f ms)" % (len(ordered), ordered[len(ordered) // 2], ordered[int(len(ordered) * 0.99)], longest,
                           cpu[len(cpu) // 2], cpu[int(len(cpu) * 0.99)], cpu[-1]))
goal("pointer to frame / 20 ms", worst_lag / 20, worst_lag <= 20,
     "(%d of %d moves shown: median %.1f ms, longest %.1f ms)" % (len(lags), len(moves),
                                                                  sorted(lags)[len(lags) // 2] * 1000, worst_lag))
goal("albums in a 3 s hold / 60", int(held) / 60, int(held) >= 60, "(%s albums)" % held)
if budget_kb:
    goal("peak memory growth / budgets", growth / budget_kb, growth <= budget_kb,
         "(%d flicks to album %s: resident %d KiB at rest, peak %d KiB, budgets %d KiB)"
         % (int(flicks), reached, int(rss_base), int(peak), budget_kb))
else:
    rows.append(False); print("no picture budgets logged")
cpu_same = int(t1) <= int(t0) + 1
wake_same = int(w1) / float(span) <= int(w0) / float(span) + 1
goal("rest CPU after / before", (int(t1) + 1) / (int(t0) + 1), cpu_same,
     "(%d against %d ticks of %.0f ms in %s s)" % (int(t1), int(t0), tick, span))
goal("rest wake-ups after / before", (int(w1) + 1) / (int(w0) + 1), wake_same,
     "(%.1f against %.1f a second)" % (int(w1) / float(span), int(w0) / float(span)))
print("load average: %s" % open("/proc/loadavg").read().split()[0])
sys.exit(0 if all(rows) else 1)
PY
