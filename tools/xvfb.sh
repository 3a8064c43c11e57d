# Sourced by the scripts that run the program without a display of their own.
# start_xvfb FOLDER [SIZE]: an Xvfb of SIZE (default 1024x768) on a free display; exports DISPLAY,
# sets XVFB_PID, and fails when no server is ready within 10 s. FOLDER holds its "display" file.
start_xvfb() {
  local dir=$1 size=${2:-1024x768} i
  # Xvfb picks a free display itself and writes its number to fd 3 when it is ready.
  # -noreset: by default Xvfb resets whenever its last client leaves (a readiness check, SDL's
  # first probe), and a program connecting during that reset is refused or kept waiting.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 100); do
    if [ -s "$dir/display" ]; then
      export DISPLAY=":$(head -n 1 "$dir/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
