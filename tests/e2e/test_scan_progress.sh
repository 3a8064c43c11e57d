#!/usr/bin/env bash
# A slow scan (a slow memory card, imitated by strace delaying every folder read of the music folder)
# shows a scanning notice with a count that grows, before the strip; the log and the final screen are
# those of the same library scanned at full speed.
source "$(dirname "$0")/lib.sh"
e2e_begin
command -v strace >/dev/null || fail "strace is needed to slow the scan down"
music=$HOME/Music
for a in $(seq -w 1 30); do
  mkdir -p "$music/Artist $a/Album "{1..3}
  touch "$music/Artist $a/Album "{1..3}/01.mp3
done
mkdir -p "$HOME/.ondrel"
printf 'touchscreen=no\nmusicdir=%s\naudio=default\n' "$music" > "$HOME/.ondrel/ondrel.conf"
strip_line="About to draw control arrows"
# The notice's place: white text in the band y 45..130, x 150..650 (the strip's place).
notice_shown() {
  [ "$(convert "$1" -crop 500x85+150+45 -fuzz 3% -fill black +opaque "rgb(250,250,250)" \
       -format "%[fx:mean>0.005]" info:)" = 1 ]
}

# run_once NAME [WRAPPER...]: one start to the strip and a close; keeps its log and last screen.
run_once() {
  local name=$1
  shift
  rm -f "$HOME/.ondrel/albums.cache"  # each run walks the folder, as a first start does
  run_program "$ONDREL_SOURCE_DIR" "$@" "$ONDREL_BIN"
  local wrapper=$APP_PID i
  if [ $# -gt 0 ]; then  # the window checks look at the program itself, the wrapper's child
    for i in $(seq 1 100); do
      APP_PID=$(pgrep -P "$wrapper" | head -n 1)
      [ -n "$APP_PID" ] && break
      sleep 0.1
    done
    [ -n "$APP_PID" ] || fail "the program did not start under $1"
  fi
  wait_window
  APP_PID=$wrapper  # whose status is the program's
  if [ "$name" = slow ]; then
    # Two looks while the scan runs: the notice is there, and its count has moved on.
    for i in $(seq 1 100); do
      screenshot "$E2E_DIR/scan-1.png"
      notice_shown "$E2E_DIR/scan-1.png" && break
      log_has "$strip_line" && fail "the strip came before any notice was seen"
    done
    log_has "Album Count:" && fail "the first look came after the scan"
    sleep 1
    screenshot "$E2E_DIR/scan-2.png"
    log_has "Album Count:" && fail "the second look came after the scan (scan too fast for this test)"
    notice_shown "$E2E_DIR/scan-2.png" || fail "no notice during the scan"
    [ "$(compare -metric AE -crop 500x30+150+95 "$E2E_DIR/scan-1.png" "$E2E_DIR/scan-2.png" null: 2>&1)" != 0 ] \
      || fail "the count did not change in a second"
  fi
  wait_log "$strip_line" 120
  sleep 1
  screenshot "$E2E_DIR/$name.png"
  close_window
  wait_exit 20
  expect_status 0
  # The log, without the lines of MPlayer and of the exit, whose wording does not depend on the scan,
  # nor those of the library keeper's walk behind the strip, whose place depends on the machine.
  grep -v -e '^Event Raised' -e '^mediaplayer:' -e '^Library ' "$LOG" |
    awk -v strip="$strip_line" 'shown && /^(SeekDir|isDir)/ { next } { print } index($0, strip) { shown = 1 }' \
    > "$E2E_DIR/$name.log"
}

run_once fast
folders=()
while IFS= read -r -d '' f; do folders+=(-P "$f"); done < <(find "$music" -type d -print0)
run_once slow strace -f -qq -o /dev/null "${folders[@]}" -e trace=getdents64 -e inject=getdents64:delay_enter=25000
diff "$E2E_DIR/fast.log" "$E2E_DIR/slow.log" >&2 || fail "the slow scan's log differs from the quick one's"
[ "$(compare -metric AE "$E2E_DIR/fast.png" "$E2E_DIR/slow.png" null: 2>&1)" = 0 ] \
  || fail "the screen after the slow scan differs from the quick one's: the notice left a trace"
pass "slow scan: notice with a growing count, same log and same screen afterwards"
