# End-to-end harness: the real ondrel binary in its own Xvfb with a scratch HOME,
# driven with xdotool, checked through its log, its files, its exit status and screenshots.
# Source it from a test script; call e2e_begin first. Every helper fails the test with a message.
set -uo pipefail

: "${ONDREL_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${ONDREL_BIN:=$ONDREL_SOURCE_DIR/build/ondrel}"
: "${WM_CLOSE:=$ONDREL_SOURCE_DIR/build/tests/wm-close}"
: "${FAKE_USERDB:=$ONDREL_SOURCE_DIR/build/tests/fake-userdb.so}"
: "${ONDREL_BUILD_DIR:=$(dirname "$ONDREL_BIN")}"
# E2E_SDL=sdl12-compat runs the program on sdl12-compat (SDL 1.2 over SDL 2) instead of the
# system's SDL 1.2: its library is unpacked into the build folder and put first on the library path.
: "${E2E_SDL:=system}"
E2E_SDL_LIBDIR=""
MAKE_TRACK="$ONDREL_SOURCE_DIR/tools/make-track.sh"
source "$ONDREL_SOURCE_DIR/tools/xvfb.sh"

E2E_DIR="" XVFB_PID="" APP_PID="" APP_STATUS="" WID="" LOG="" E2E_FAILED=0
MPLAYER_PID=""  # set by a test that watches the program's MPlayer outlive it
E2E_HELPERS=()  # processes a test starts beside the program (a session bus, a monitor), ended at cleanup

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$XVFB_PID" ]; then
    if kill -0 "$XVFB_PID" 2>/dev/null; then echo "(X server ${DISPLAY:-} still running)" >&2
    else echo "(X server ${DISPLAY:-} has died)" >&2; fi
  fi
  if [ -n "$LOG" ] && [ -f "$LOG" ]; then
    echo "---- last lines of the program's log ----" >&2
    tail -n 40 "$LOG" >&2
  fi
  E2E_FAILED=1
  exit 1
}
pass() { echo "ok: $*"; }

e2e_cleanup() {
  if [ -n "$APP_PID" ]; then
    # Its MPlayer first: once the program is gone it can no longer be found by its parent.
    local kids
    kids=$(pgrep -P "$APP_PID" 2>/dev/null)
    kill -9 "$APP_PID" $kids 2>/dev/null
  fi
  [ -n "$MPLAYER_PID" ] && kill -9 "$MPLAYER_PID" 2>/dev/null
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  local helper
  for helper in "${E2E_HELPERS[@]}"; do kill "$helper" 2>/dev/null; done
  E2E_HELPERS=()
  if [ "$E2E_FAILED" = 0 ] && [ -n "$E2E_DIR" ] && [ -z "${E2E_KEEP:-}" ]; then
    chmod -R u+rwx "$E2E_DIR" 2>/dev/null
    rm -rf "$E2E_DIR"
  elif [ -n "$E2E_DIR" ]; then
    echo "kept: $E2E_DIR" >&2
  fi
}

# e2e_begin [SCREEN-SIZE]: scratch HOME with null audio for MPlayer, and an X server of that size.
e2e_begin() {
  local size=${1:-1024x768}
  E2E_DIR=$(mktemp -d /tmp/ondrel-e2e-XXXXXX)
  # A command of the test itself that fails where nothing checks it fails the test, once: the clean-up
  # comes with the exit (cleaning up and going on, with the program and the X server gone, made every
  # later step fail and clean up again).
  trap 'E2E_FAILED=1; echo "FAIL: line $LINENO: $BASH_COMMAND" >&2; exit 1' ERR
  trap e2e_cleanup EXIT
  export HOME="$E2E_DIR/home"
  # No session bus unless the test starts its own: the program never meets the desktop's bus. The
  # address names a socket that is not there: without one, the D-Bus library under SDL 2 (on
  # sdl12-compat) would try to launch a bus through the X server, and at times hang in it.
  export XDG_RUNTIME_DIR="$E2E_DIR/run"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # Cover thumbnails go to the scratch HOME's cache folder, never the one of the user running the tests.
  export XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$HOME/.mplayer" "$HOME/Music"
  echo "ao=null" > "$HOME/.mplayer/config"
  LOG="$E2E_DIR/ondrel.log"
  use_sdl "$E2E_SDL"
  start_xvfb "$E2E_DIR" "$size" && return 0
  fail "no X server could be started"
}

# start_session_bus: a private D-Bus session bus for the program and the test's clients.
start_session_bus() {
  local address pid
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --nopidfile \
    --address="unix:path=$E2E_DIR/session-bus" --print-address=1 --print-pid=1) || fail "no session bus"
  [ -n "$pid" ] || fail "dbus-daemon gave no process id"
  E2E_HELPERS+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS="$address"
}

# mpris_property NAME: a property of the program's media controls on the session bus, as busctl
# prints it ("s \"Playing\"", "x 2000000").
mpris_property() {
  timeout 10 busctl --user get-property org.mpris.MediaPlayer2.ondrel /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player "$1" 2>&1
}
# mpris_seconds: the position the media controls report, in whole seconds.
mpris_seconds() { mpris_property Position | awk '{ print int($2 / 1000000) }'; }
# wait_value SECONDS EXPECTED WHAT COMMAND...: until COMMAND prints EXPECTED; else fails with
# "WHAT <what it printed>, expected EXPECTED".
wait_value() {
  local limit=$1 expected=$2 what=$3 i
  shift 3
  for i in $(seq 1 $((limit * 10))); do
    [ "$("$@")" = "$expected" ] && return 0
    sleep 0.1
  done
  fail "$what $("$@"), expected $expected"
}
# wait_mpris_status TEXT: until the media controls report that play status (5 s).
wait_mpris_status() { wait_value 5 "s \"$1\"" "the media controls say" mpris_property PlaybackStatus; }

# use_sdl system|sdl12-compat: the SDL 1.2 library the program is started with.
use_sdl() {
  case "$1" in
    system) E2E_SDL_LIBDIR="" ;;
    sdl12-compat)
      E2E_SDL_LIBDIR=$("$ONDREL_SOURCE_DIR/tools/fetch-sdl12-compat.sh" "$ONDREL_BUILD_DIR/sdl12-compat") ||
        fail "sdl12-compat could not be fetched" ;;
    *) fail "unknown SDL: $1" ;;
  esac
}

# run_program FOLDER COMMAND...: started in FOLDER in the background with the chosen SDL, output
# into $LOG; sets APP_PID.
run_program() {
  local dir=$1
  shift
  (
    cd "$dir" || exit 127
    if [ -n "$E2E_SDL_LIBDIR" ]; then
      export LD_LIBRARY_PATH="$E2E_SDL_LIBDIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    fi
    exec "$@"
  ) >"$LOG" 2>&1 &
  APP_PID=$!
  APP_STATUS=""
}

# expect_sdl_loaded: the running program has the chosen SDL 1.2 library mapped (and SDL 2 under
# sdl12-compat), not the other one. libmpv, opened when mpv plays, brings SDL 2 along for itself.
expect_sdl_loaded() {
  local maps sdl1
  maps=$(cat "/proc/$APP_PID/maps" 2>/dev/null) || fail "cannot read the program's memory map"
  sdl1=$(grep -oE '/[^ ]*libSDL-1\.2\.so[.0-9]*$' <<<"$maps" | sort -u)
  [ -n "$sdl1" ] || fail "no SDL 1.2 library mapped"
  if [ -n "$E2E_SDL_LIBDIR" ]; then
    grep -q "^$(readlink -f "$E2E_SDL_LIBDIR")/" <<<"$(readlink -f $sdl1)" || fail "SDL 1.2 from $sdl1, not sdl12-compat"
    grep -qE 'libSDL2-2\.0\.so' <<<"$maps" || fail "sdl12-compat runs without SDL 2 mapped"
  elif ! grep -qE 'libmpv\.so' <<<"$maps"; then
    grep -qE 'libSDL2-2\.0\.so' <<<"$maps" && fail "the system's SDL 1.2 run has SDL 2 mapped"
  fi
  return 0
}

# track FOLDER FILE TITLE ARTIST ALBUM TRACKNO [SECONDS]
track() {
  mkdir -p "$1"
  "$MAKE_TRACK" "$1/$2" "$3" "$4" "$5" "$6" "${7:-1}" || fail "could not make $1/$2"
}

# album FOLDER ARTIST ALBUM TRACKS [SECONDS]: TRACKS mp3 files titled "<Album> 1".. with numbers.
album() {
  local dir=$1 artist=$2 name=$3 count=$4 seconds=${5:-1} i
  for i in $(seq 1 "$count"); do
    track "$dir" "$(printf '%02d' "$i").mp3" "$name $i" "$artist" "$name" "$i" "$seconds"
  done
}

# start_app: the program from the folder that holds gfx/ and font/, output into $LOG.
start_app() {
  run_program "$ONDREL_SOURCE_DIR" "$ONDREL_BIN"
}

# wait_log TEXT [SECONDS]: until a line of the log holds TEXT (fixed string).
wait_log() {
  local text=$1 limit=${2:-15} i
  for i in $(seq 1 $((limit * 10))); do
    grep -qF -- "$text" "$LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "log never showed: $text"
}

# wait_log_count TEXT N [SECONDS]: until TEXT appears on at least N lines.
wait_log_count() {
  local text=$1 want=$2 limit=${3:-15} i
  for i in $(seq 1 $((limit * 10))); do
    [ "$(grep -cF -- "$text" "$LOG" 2>/dev/null)" -ge "$want" ] && return 0
    sleep 0.1
  done
  fail "log showed '$text' fewer than $want times"
}

log_has() { grep -qF -- "$1" "$LOG"; }
log_count() { grep -cF -- "$1" "$LOG"; }
expect_log() { log_has "$1" || fail "log lacks: $1"; }
expect_no_log() { log_has "$1" && fail "log has unexpected: $1"; return 0; }

# Lines of the log after the Nth line (for checking what one action wrote).
log_mark() { wc -l < "$LOG"; }
log_since() { tail -n +$(( $1 + 1 )) "$LOG"; }

# wait_window: the program's window is mapped; sets WID.
wait_window() {
  local i
  for i in $(seq 1 100); do
    WID=$(xdotool search --name "^Pandora Ondrel$" 2>/dev/null | head -n 1)
    if [ -n "$WID" ]; then
      expect_sdl_loaded
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window opened"
    sleep 0.1
  done
  fail "window never appeared"
}

key() {
  local k
  for k in "$@"; do
    # A key that ends the program may take its window away before the release is sent.
    xdotool key --window "$WID" "$k" 2>/dev/null || ! xwininfo -id "$WID" >/dev/null 2>&1 || fail "xdotool key $k"
    sleep 0.15
  done
}

# click X Y: a left click at window coordinates.
click() {
  xdotool mousemove --window "$WID" "$1" "$2" click 1 || fail "xdotool click $1 $2"
  sleep 0.15
}

# Pointer and keys through XTEST at exact times (tools/xtest-keys.py), at window coordinates:
# xtest drag X0 Y0 X1 Y1 SECONDS STEPS [REST] | xtest wheel X Y BUTTON COUNT RATE | xtest hold KEY SECONDS
xtest() {
  local mode=$1 ox oy
  shift
  eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^(X|Y)=')" || fail "no window geometry"
  ox=$X oy=$Y
  case "$mode" in
    drag) set -- $(( ox + $1 )) $(( oy + $2 )) $(( ox + $3 )) $(( oy + $4 )) "${@:5}" ;;
    wheel) set -- $(( ox + $1 )) $(( oy + $2 )) "${@:3}" ;;
  esac
  python3 "$ONDREL_SOURCE_DIR/tools/xtest-keys.py" "$mode" "$@" || fail "xtest-keys.py $mode $*"
}

# strip_position: where the strip was last centred (the last "  Current: " line of the cover list).
strip_position() { grep -aF "  Current: " "$LOG" | tail -n 1 | sed 's/.*Current: //'; }

# wait_position N: until the strip is centred at N (10 s).
wait_position() { wait_value 10 "$1" "the strip is at" strip_position; }

# close_window: the window manager's close request.
close_window() { "$WM_CLOSE" "$WID" || fail "could not send the close request"; }

# wait_exit [SECONDS]: the program ends; sets APP_STATUS.
wait_exit() {
  local limit=${1:-10} i
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      APP_STATUS=$?
      APP_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "program still running after ${limit}s"
}

expect_status() { [ "$APP_STATUS" = "$1" ] || fail "exit status $APP_STATUS, expected $1"; }

# screenshot FILE: the program's window as PNG, so pixels are at window coordinates wherever it was
# placed (SDL 2 centres a new window on the screen); the whole X screen before it has one.
screenshot() { import -display "$DISPLAY" -window "${WID:-root}" "$1" 2>/dev/null || fail "screenshot failed"; }

# pixel FILE X Y: "r,g,b" of a screenshot pixel.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# colour_near WANT GOT [TOLERANCE]: two "r,g,b" colours whose channels each differ by at most
# TOLERANCE (3).
colour_near() {
  local i tolerance=${3:-3} w g
  IFS=, read -r -a w <<< "$1"
  IFS=, read -r -a g <<< "$2"
  for i in 0 1 2; do
    [ $(( w[i] > g[i] ? w[i] - g[i] : g[i] - w[i] )) -le "$tolerance" ] || return 1
  done
}

# resume_place FILE: the album and track lines of a resume file; fails unless its last line is a
# position in whole seconds.
resume_place() {
  tail -n 1 "$1" | grep -qxE 'position=[0-9]+' || fail "resume file without a position: $(cat "$1" 2>/dev/null)"
  head -n 3 "$1"
}

# mplayer children of the program still alive
mplayer_children() { pgrep -P "$1" -x mplayer | wc -l; }

# playing_file: the audio file the program's player has open (its MPlayer, or the program itself
# when mpv plays in it), empty when none.
playing_file() {
  local pid players
  players=$(pgrep -P "$APP_PID" -x mplayer)
  for pid in ${players:-$APP_PID}; do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -oE -- '-> .*\.(mp3|ogg|flac)$' | sed 's/^-> //' | head -n 1
  done
}

# wait_playing SUFFIX [SECONDS]: until the file the player has open ends with SUFFIX.
wait_playing() {
  local want=$1 limit=${2:-10} i now=""
  for i in $(seq 1 $((limit * 10))); do
    now=$(playing_file)
    case "$now" in *"$want") return 0 ;; esac
    sleep 0.1
  done
  fail "expected the player to play ...$want, it has '${now}' open"
}

# A PATH that holds every program of /usr/bin but mplayer.
path_without_mplayer() {
  local bin=$E2E_DIR/bin-nompl
  mkdir -p "$bin"
  # One ln for all of them: a fork per program takes minutes on a busy machine.
  ln -sf /bin/* /usr/bin/* "$bin"/ 2>/dev/null
  rm -f "$bin/mplayer"
  echo "$bin"
}
