#!/usr/bin/env bash
# A second start over large covers that are no longer in memory: tools/bench-covers-cold.sh [BUILD-DIR] [ROUNDS]
#
# 200 albums, each one empty .mp3 and a 3000 x 3000 JPEG cover.jpg (seven pictures, each album a
# copy of its own). A first start writes the library cache. Then, ROUNDS times (default 2): every
# cover's pages are dropped from the page cache (posix_fadvise DONTNEED, as `vmtouch -e` does; the
# rest of the file system stays warm), the program is started under Xvfb, left 3 s after the strip
# shows (the start's covers and the decode-ahead behind them), then Right is pressed 4 times a
# second for 3 s. From the page cache (fincore) afterwards: the bytes of the cover files read by
# the start, and by the start and the steps together, against the covers' whole size; from the
# stamped log, the time from each key to its step's "LoadCoverList:" line and from that line to the
# step's last log line before the next key (the step itself), and the first strip's drawing (from
# "About to load coverlist" to the strip's line), which decodes the covers it shows.
# Goals: the start reads at most 5 % of the covers' bytes; no step over 50 ms (key to step's end, and
# the first strip's drawing).
# Exits 0 when both are met, 1 when one is not, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-2}
bin=${ONDREL_BIN:-$build/ondrel}
source "$root/tools/bench-lib.sh"
bench_setup bench-covers-cold cold
bench_need fincore "fincore (util-linux)"

home=$work/home music=$work/home/Music
bench_home "$home"
echo "making 7 pictures of 3000 x 3000 and 200 albums ..."
bench_pictures jpg -size 3000x3000 plasma:fractal -quality 90
bench_cover_albums "$music" 200 jpg
covers=("$music"/*/Album/cover.jpg)
total=$(du -cb "${covers[@]}" | tail -n 1 | cut -f1)

bench_xvfb
export HOME="$home"

strip_line="About to draw control arrows"
# Bytes of the covers in the page cache now.
resident() { fincore --bytes --noheadings --output RES "${covers[@]}" | awk '{ n += $1 } END { print n + 0 }'; }
evict() {
  sync
  python3 - "${covers[@]}" <<'PY'
import os, sys
for name in sys.argv[1:]:
    fd = os.open(name, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PY
}

# run WAIT-FOR [KEYS]: one start until WAIT-FOR is logged; with KEYS, 3 s later Right is pressed
# 4 times a second for 3 s, the page cache's count taken before and after. Then Escape.
run() {
  local until=$1 keys=${2:-} wid="" i
  start_stamper
  (cd "$root" && exec "$bin") > "$work/fifo" 2>&1 &
  app=$!
  wait_log "$until" 600 "never logged: $until"
  wid=$(window) || die "no window"
  if [ -n "$keys" ]; then
    sleep 3
    START_BYTES=$(resident)
    xdotool windowfocus --sync "$wid" 2>/dev/null
    python3 "$root/tools/xtest-keys.py" press Right 4 3 > "$work/keys" || die "cannot send keys"
    sleep 1
    ALL_BYTES=$(resident)
  fi
  quit_program "$wid"
  stop_stamper
}

run "Library cache written:"
LC_ALL=C grep -qaF "Album Count: 200" "$work/log" || die "the first start did not find 200 albums"

met=0
for r in $(seq 1 "$rounds"); do
  evict
  before=$(resident)
  run "$strip_line" keys
  LC_ALL=C grep -qaF "Library cache: 200 albums" "$work/log" || die "the start did not use the cache"
  steps=$(python3 - "$work/keys" "$work/log" <<'PY'
import sys
keys = [float(l) for l in open(sys.argv[1]) if l.strip()]
log = []
for l in open(sys.argv[2], errors="replace"):
    parts = l.split(" ", 1)
    try:
        log.append((float(parts[0]), parts[1].rstrip("\n") if len(parts) > 1 else ""))
    except ValueError:
        pass
worst_start = worst_step = 0.0
answered = 0
for i, k in enumerate(keys):
    nxt = keys[i + 1] if i + 1 < len(keys) else k + 0.25
    lines = [t for t, text in log if k <= t < nxt]
    starts = [t for t, text in log if k <= t < nxt and text == "LoadCoverList:"]
    if not starts:
        continue
    answered += 1
    worst_start = max(worst_start, starts[0] - k)
    worst_step = max(worst_step, lines[-1] - k)
print("%d %.1f %.1f" % (answered, worst_start * 1000, worst_step * 1000))
PY
)
  read -r answered tostart tostep <<< "$steps"
  first=$(awk 'index($0, "About to load coverlist") && !a { a = $1 } index($0, "'"$strip_line"'") && !b { b = $1 }
               END { printf "%.1f", (b - a) * 1000 }' "$work/log")
  pct_start=$(awk -v b="$START_BYTES" -v a="$before" -v t="$total" 'BEGIN { printf "%.1f", 100 * (b - a) / t }')
  pct_all=$(awk -v b="$ALL_BYTES" -v a="$before" -v t="$total" 'BEGIN { printf "%.1f", 100 * (b - a) / t }')
  echo "round $r: covers $((total / 1048576)) MiB, $((before / 1024)) KiB in memory before; read by the start ${pct_start} %, with 12 steps ${pct_all} %; the first strip ${first} ms; keys answered ${answered} of 12, key to step ${tostart} ms, key to the step's end ${tostep} ms (longest)"
  awk -v p="$pct_start" -v s="$tostep" -v f="$first" -v n="$answered" \
    'BEGIN { exit !(p <= 5 && s <= 50 && f <= 50 && n >= 12) }' || met=1
done
echo "goals: the start reads at most 5 % of the covers' bytes, no step over 50 ms: $([ "$met" = 0 ] && echo met || echo NOT met)"
exit "$met"
