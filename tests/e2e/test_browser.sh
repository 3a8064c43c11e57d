#!/usr/bin/env bash
# A browser that stays open after a click on the help screen's web address holds up nothing:
# the help screen's OK, keys and playback are answered while it runs, and the program quits at
# once. The address reaches the browser as one argument.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 2 30

# The first xdg-open on PATH notes its arguments and stays, like a browser window left open.
bin=$E2E_DIR/bin
mkdir -p "$bin"
cat > "$bin/xdg-open" <<EOF2
#!/bin/sh
echo \$\$ > "$E2E_DIR/browser.pid"
printf '%s\n' "\$#" "\$@" > "$E2E_DIR/browser-args"
exec sleep 120
EOF2
chmod +x "$bin/xdg-open"
trap 'kill "$(cat "$E2E_DIR/browser.pid" 2>/dev/null)" 2>/dev/null; e2e_cleanup' EXIT

PATH="$bin:$PATH" start_app
wait_window
wait_log "About to draw control arrows"
click 20 15                            # help
wait_log "action: help"
click 300 210                          # the web address
wait_log "action: browser1"
for _ in $(seq 1 100); do [ -s "$E2E_DIR/browser-args" ] && break; sleep 0.1; done
[ "$(cat "$E2E_DIR/browser-args" 2>/dev/null)" = "$(printf '1\nhttps://ondrel.org')" ] ||
  fail "browser arguments: $(cat "$E2E_DIR/browser-args" 2>&1)"
kill -0 "$(cat "$E2E_DIR/browser.pid")" 2>/dev/null || fail "the browser is not running"
pass "the browser got the address as one argument and stays open"

click 380 420                          # OK
wait_log "action: OK"
key Return
wait_playing "Alpha/One/01.mp3"
key Down
wait_playing "Alpha/One/02.mp3"
kill -0 "$(cat "$E2E_DIR/browser.pid")" 2>/dev/null || fail "the browser ended before the checks"
pass "clicks and keys answered while the browser runs"

key Escape
wait_exit 10
expect_status 0
expect_no_log "BrowserAction: Failed"
pass "the program quits while the browser runs"
