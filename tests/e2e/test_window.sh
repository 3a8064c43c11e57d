#!/usr/bin/env bash
# The window opens at 800x458 with its caption, framed on a large desktop and
# frameless on a handheld-sized one, and closing it ends the program with status 0.
source "$(dirname "$0")/lib.sh"

check_screen() {
  local size=$1 frame=$2
  e2e_begin "$size"
  album "$HOME/Music/Band/Album" "Band" "Album" 1
  # A window manager makes _MOTIF_WM_HINTS known; both SDL 1.2 and sdl12-compat (SDL 2) then ask
  # through it for a window without decorations. Without the atom each falls back to its own way.
  xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 || fail "could not make the hints atom known"
  start_app
  wait_window
  wait_log "Detected Screen Width:${size%x*}"
  expect_log "Detected Screen Height:${size#*x}"
  geometry=$(xdotool getwindowgeometry "$WID")
  echo "$geometry" | grep -q "Geometry: 800x458" || fail "window geometry: $geometry"
  [ "$(xdotool getwindowname "$WID")" = "Pandora Ondrel" ] || fail "caption"
  # A frameless window asks the window manager for no decorations: flags 0x2, decorations 0.
  hints=$(xprop -id "$WID" _MOTIF_WM_HINTS 2>/dev/null)
  frameless=no
  echo "$hints" | grep -qE "= 0x2, 0x0, 0x0" && frameless=yes
  if [ "$frame" = frameless ]; then
    [ "$frameless" = yes ] || fail "expected no frame: $hints"
  else
    [ "$frameless" = no ] || fail "expected a frame: $hints"
  fi
  wait_log "About to draw control arrows"
  close_window
  wait_exit 10
  expect_status 0
  expect_log "Exit Status: 0"
  expect_log "Unloading mplayer process"
  pass "$size window is $frame (${hints:-no hints}) and quits with 0"
  e2e_cleanup
  XVFB_PID="" E2E_DIR=""
}

check_screen 1024x768 framed
check_screen 800x480 frameless
