# Sourced by the benchmarks that run the program under Xvfb: their common set-up and clean-up.
# The benchmark sets root, build and bin first, then calls bench_setup NAME PREFIX.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# bench_setup NAME PREFIX: checks the program is built, makes the scratch folder $work
# (/tmp/ondrel-bench-PREFIX-XXXXXX) and has it removed on exit, with the program, the line stamper
# and Xvfb. A benchmark with more to end defines bench_cleanup_more. BENCH_KEEP=1 keeps the folder.
bench_setup() {
  bench_name=$1
  [ -x "$bin" ] || { echo "$bench_name: no program at $bin (build it first)" >&2; exit 2; }
  work=$(mktemp -d "/tmp/ondrel-bench-$2-XXXXXX")
  log=$work/log
  XVFB_PID="" app="" STAMPER=""
  trap bench_cleanup EXIT
}
bench_cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null
  [ -n "$STAMPER" ] && kill "$STAMPER" 2>/dev/null
  declare -F bench_cleanup_more > /dev/null && bench_cleanup_more
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  if [ -n "${BENCH_KEEP:-}" ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
}
# bench_need TOOL WHAT: stops with a set-up error when TOOL is not on PATH.
bench_need() { command -v "$1" > /dev/null || { echo "$bench_name: $2 is needed" >&2; exit 2; }; }
die() { echo "$bench_name: $*" >&2; [ -f "$work/log" ] && tail -n 5 "$work/log" >&2; exit 2; }

# bench_xvfb: an X server of the benchmark's own (tools/xvfb.sh); DISPLAY exported.
bench_xvfb() { start_xvfb "$work" || die "no X server"; }

# bench_home HOME: settings pointing at HOME/Music (made empty) and MPlayer on its null output.
bench_home() {
  local home=$1
  mkdir -p "$home/.ondrel" "$home/.mplayer" "$home/Music" || die "cannot make $home"
  printf 'touchscreen=no\nmusicdir=%s\naudio=default\n' "$home/Music" > "$home/.ondrel/ondrel.conf"
  echo "ao=null" > "$home/.mplayer/config"
}

# bench_pictures EXT CONVERT-OPTIONS...: seven plasmas $work/p1.EXT .. p7.EXT, the options
# (size, filters) given to convert before the file.
bench_pictures() {
  local ext=$1 n
  shift
  for n in 1 2 3 4 5 6 7; do
    convert -seed "$n" "$@" "$work/p$n.$ext" || die "convert failed"
  done
}
# bench_cover_albums MUSIC COUNT EXT: albums "Artist NNN/Album", each an empty 1.mp3 and a copy of
# one of the pictures as cover.EXT.
bench_cover_albums() {
  local music=$1 count=$2 ext=$3 a
  for a in $(seq -w 1 "$count"); do
    mkdir -p "$music/Artist $a/Album"
    touch "$music/Artist $a/Album/1.mp3"
    cp "$work/p$(( (10#$a) % 7 + 1 )).$ext" "$music/Artist $a/Album/cover.$ext"
  done
}
# bench_small_library MUSIC: an album of two two-minute sines and three albums of one short track.
bench_small_library() {
  local music=$1 name
  make_track "$music/A Long/Sines/01.mp3" "Sine one" "A Long" "Sines" 1 120 440
  make_track "$music/A Long/Sines/02.mp3" "Sine two" "A Long" "Sines" 2 120 660
  for name in Beta Gamma Delta; do make_track "$music/$name/Short/01.ogg" "$name" "$name" "Short" 1 1; done
}
make_track() { "$root/tools/make-track.sh" "$@" || die "could not make $1"; }

# The stamper: reads the program's output from $work/fifo and writes each line to $work/log with
# the wall clock of the read that brought it. It is up and reading (it writes "ready") before the
# program starts, so its own start-up is not counted, and it reads in large pieces to cost the
# program little.
start_stamper() {
  rm -f "$work/fifo" "$work/log"
  mkfifo "$work/fifo" || die "cannot make a FIFO"
  python3 "$root/tools/stamp-lines.py" <> "$work/fifo" > "$work/log" &
  STAMPER=$!
  for _ in $(seq 1 200); do grep -q ready "$work/log" 2>/dev/null && return 0; sleep 0.05; done
  die "the line stamper did not start"
}
# The stamper holds the FIFO open itself: give it the last lines, then end it.
stop_stamper() {
  sleep 0.2
  kill "$STAMPER"
  wait "$STAMPER" 2>/dev/null
  STAMPER=""
}
# stamp FILE TEXT: the stamp of the first line of FILE that holds TEXT.
stamp() { LC_ALL=C grep -aF -m1 -- "$2" "$1" | cut -d' ' -f1; }
logged() { LC_ALL=C grep -qaF -- "$1" "$log" 2>/dev/null; }
# wait_log TEXT [TRIES [MESSAGE]]: waits up to TRIES x 50 ms (default 600) for TEXT in the log, and
# stops with MESSAGE (default "the log never showed: TEXT") when it does not come or the program ends.
wait_log() {
  local i
  for i in $(seq 1 "${2:-600}"); do
    logged "$1" && return 0
    [ -n "$app" ] && ! kill -0 "$app" 2>/dev/null && die "the program ended"
    sleep 0.05
  done
  logged "$1" || die "${3:-the log never showed: $1}"
}

# window: the program's window id, waited for up to 5 s.
window() {
  local id="" i
  for i in $(seq 1 100); do
    id=$(xdotool search --name '^Pandora Ondrel$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] && echo "$id"
}
# quit_program WID [TRIES]: Escape, then the program's end waited for up to TRIES x 50 ms (default
# 200); stops when it does not quit or ends with an error.
quit_program() {
  local i
  xdotool key --window "$1" Escape 2>/dev/null
  for i in $(seq 1 "${2:-200}"); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app" 2>/dev/null && die "the program did not quit"
  wait "$app" || die "the program ended with status $?"
  app=""
}

# Clock ticks (user + system) a process has used so far; the name in field 2 may hold blanks.
ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || die "process $1 is gone"
  set -- ${stat##*) }
  echo $(( ${12} + ${13} ))
}
# Voluntary context switches of all the threads of a process so far: each is a wake-up.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

now() { echo "$EPOCHREALTIME"; }
# Seconds between two stamps, as a decimal.
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
