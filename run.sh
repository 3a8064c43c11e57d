#!/usr/bin/env bash
# Builds Ondrel and starts it.
#   ./run.sh        your own music (settings in ~/.ondrel/)
#   ./run.sh demo   a generated demo library in a scratch home (out/demo/), your settings untouched;
#                   without a display it runs in Xvfb, plays the first album for a few seconds,
#                   saves a screenshot and the log, and quits.
set -euo pipefail
trap 'echo "run.sh: stopped at line $LINENO" >&2' ERR
root=$(cd "$(dirname "$0")" && pwd)
# The player, and for the demo its virtual display and the encoders of its albums: no test tools.
ONDREL_DEPS=$([ "${1:-}" = demo ] && echo demo || echo player) "$root/tools/build.sh" "$root/build"
bin=$root/build/ondrel
cd "$root"   # the program reads gfx/ and font/ from its working folder

if [ "${1:-}" != demo ]; then
  exec "$bin"
fi

demo=$root/out/demo
export HOME=$demo/home
[ -d "$HOME/Music" ] || "$root/tools/make-demo-library.sh" "$HOME/Music"

if [ -n "${DISPLAY:-}" ]; then
  exec "$bin"
fi

# No display: a virtual one, with MPlayer's null sound output.
mkdir -p "$HOME/.mplayer"
echo "ao=null" > "$HOME/.mplayer/config"
source "$root/tools/xvfb.sh"
XVFB_PID=""
trap 'kill $XVFB_PID 2>/dev/null' EXIT
start_xvfb "$demo" || { echo "no X server could be started" >&2; exit 1; }
"$bin" > "$demo/ondrel.log" 2>&1 &
app=$!
for _ in $(seq 1 100); do
  wid=$(xdotool search --name "^Pandora Ondrel$" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "${wid:-}" ]; then
  kill "$app" 2>/dev/null
  echo "the player's window did not appear; see $demo/ondrel.log" >&2
  exit 1
fi
# A bare Xvfb has no window manager to give the window the input focus; without it every key
# xdotool sends to the window comes with a warning that the focus is the pointer's root.
xdotool windowfocus "$wid"
sleep 2
xdotool key --window "$wid" Return
sleep 1
xdotool key --window "$wid" Right Right   # neighbours on both sides of the centre
sleep 2
import -display "$DISPLAY" -window root -crop 800x458+0+0 "$demo/screenshot.png"
xdotool key --window "$wid" Escape   # quits as a user does: the resume file is written
wait $app && status=0 || status=$?
echo "demo finished with status $status"
echo "screenshot: $demo/screenshot.png"
echo "log:        $demo/ondrel.log"
