#!/usr/bin/env bash
# The desktop's media controls (MPRIS 2) on a private session bus: playerctl reads the status, the
# metadata, the position and the volume and sends play-pause, next, previous, stop, seeks and volume
# changes; keys and clicks are announced to the desktop as well (PropertiesChanged, Seeked). A hostile
# client (wrong types, stale track ids, seeks far past either end, unknown methods, a flood of 1,000
# calls) gets errors or is ignored while the album plays on. A second instance takes a name of its
# own; Quit ends the program; a bus that goes away, or none at all, gives one log line and the player
# works as before.
source "$(dirname "$0")/lib.sh"
: "${MPRIS_FLOOD:=$ONDREL_BUILD_DIR/tests/mpris-flood}"
e2e_begin
album "$HOME/Music/Alpha/One" "Alpha" "One" 3 30
album "$HOME/Music/Beta/Two" "Beta" "Two" 2 30
convert -size 16x16 xc:red "$HOME/Music/Alpha/One/cover.png" || fail "no cover"
start_session_bus
dbus-monitor --session "type='signal',path='/org/mpris/MediaPlayer2'" >"$E2E_DIR/signals.log" 2>&1 &
E2E_HELPERS+=($!)
SIGNALS="$E2E_DIR/signals.log"

NAME=org.mpris.MediaPlayer2.ondrel
pc() { timeout 10 playerctl -p ondrel "$@" 2>&1; }
player_call() { timeout 10 busctl --user call "$NAME" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player "$@" 2>&1; }
property() { timeout 10 busctl --user get-property "$NAME" /org/mpris/MediaPlayer2 "$@" 2>&1; }

# wait_until TEXT COMMAND...: until the command prints TEXT exactly (10 s).
wait_until() {
  local want=$1 got="" i
  shift
  for i in $(seq 1 100); do
    got=$("$@")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "'$*' printed '$got', expected '$want'"
}

# whole_seconds: the position playerctl reports, cut to whole seconds.
whole_seconds() { local p; p=$(pc position); echo "${p%%.*}"; }

# wait_signal TEXT: until the monitor saw a signal line holding TEXT since the mark.
signal_mark() { wc -l < "$SIGNALS"; }
wait_signal() {
  local text=$1 since=$2 i
  for i in $(seq 1 100); do
    tail -n +$((since + 1)) "$SIGNALS" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "no signal showing '$text'"
}

start_app
wait_window
wait_log "MPRIS: Offered on the session bus as $NAME"
wait_log "About to draw control arrows"
[ "$(pc status)" = Stopped ] || fail "status before playing: $(pc status)"
property org.mpris.MediaPlayer2 Identity | grep -qx 's "Ondrel"' || fail "Identity"
property org.mpris.MediaPlayer2 DesktopEntry | grep -qx 's "org.ondrel.Ondrel"' || fail "DesktopEntry"
[ -f "$ONDREL_SOURCE_DIR/tools/package/org.ondrel.Ondrel.desktop" ] || fail "DesktopEntry names no desktop file of ours"
property org.mpris.MediaPlayer2 CanQuit | grep -qx "b true" || fail "CanQuit"
property org.mpris.MediaPlayer2.Player Metadata | grep -qF '"/org/mpris/MediaPlayer2/TrackList/NoTrack"' ||
  fail "metadata without a track: $(property org.mpris.MediaPlayer2.Player Metadata)"
pass "identity, and stopped with no track"

mark=$(signal_mark)
pc play >/dev/null
wait_playing "Alpha/One/01.mp3"
wait_until Playing pc status
wait_signal '"Playing"' "$mark"
music="$HOME/Music"
for field in "xesam:title=One 1" "xesam:album=One" "xesam:artist=Alpha" "xesam:trackNumber=1" \
             "mpris:length=30000000" "mpris:trackid='/org/ondrel/Ondrel/album/1/track/0'" \
             "xesam:url=file://$music/Alpha/One/01.mp3" "mpris:artUrl=file://$music/Alpha/One/cover.png"; do
  [ "$(pc metadata "${field%%=*}")" = "${field#*=}" ] || fail "${field%%=*} is '$(pc metadata "${field%%=*}")'"
done
pass "play from stopped; metadata"

# Keys and clicks are the desktop's news too.
mark=$(signal_mark)
key space
wait_until Paused pc status
wait_signal '"Paused"' "$mark"
key space
wait_until Playing pc status
key Down
wait_playing "Alpha/One/02.mp3"
wait_until "One 2" pc metadata xesam:title
wait_signal '"/org/ondrel/Ondrel/album/1/track/1"' "$mark"
mark=$(signal_mark)
click 405 437                             # the middle of the progress bar
wait_log "Percent Clicked: 0.5"
wait_signal 'member=Seeked' "$mark"
pass "keys and a click on the bar announced (PropertiesChanged, Seeked)"

pc play-pause >/dev/null
wait_until Paused pc status
pc play-pause >/dev/null
wait_until Playing pc status
pc next >/dev/null
wait_playing "Alpha/One/03.mp3"
pc previous >/dev/null
wait_playing "Alpha/One/02.mp3"
wait_until "One 2" pc metadata xesam:title
mark=$(signal_mark)
pc position 20 >/dev/null
wait_signal 'member=Seeked' "$mark"
now=$(whole_seconds)
[ "$now" -ge 20 ] && [ "$now" -le 23 ] || fail "position $now after a move to 20 s"
pc position 10- >/dev/null                 # Seek by -10 s
for i in $(seq 1 50); do now=$(whole_seconds); [ "$now" -le 14 ] && break; sleep 0.1; done
[ "$now" -ge 9 ] && [ "$now" -le 14 ] || fail "position $now after a seek back by 10 s"
pc stop >/dev/null
wait_until Stopped pc status
[ -z "$(playing_file)" ] || fail "MPlayer still has $(playing_file) open after stop"
pc play >/dev/null
wait_playing "Alpha/One/02.mp3"
wait_until Playing pc status
pass "play-pause, next, previous, position, stop, play"

# The volume: the desktop's 0.0 ... 1.0 is the program's 0 ... 100, both ways.
[ "$(pc volume)" = "1.000000" ] || fail "volume at start: $(pc volume)"
pc volume 0.5 >/dev/null
wait_log "Volume: 50"
grep -qx "volume=50" "$HOME/.ondrel/ondrel.conf" || fail "the desktop's volume was not saved"
mark=$(signal_mark)
key minus
wait_log "Volume: 45"
wait_until "0.450000" pc volume
wait_signal 'string "Volume"' "$mark"
volume_set() { timeout 10 busctl --user set-property "$NAME" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player Volume "$@" 2>&1; }
volume_set d 7 >/dev/null || fail "a volume above 1 was refused"
wait_until "1.000000" pc volume
volume_set d -- -2 >/dev/null || fail "a negative volume was refused"
wait_until "0.000000" pc volume
out=$(volume_set d nan) && fail "a volume that is no number was accepted"
out=$(volume_set s loud) && fail "a volume given as a string was accepted"
pc volume 0.8 >/dev/null
wait_until "0.800000" pc volume
[ "$(log_count "Volume: ")" -ge 4 ] || fail "volume changes not logged"
pass "volume from the desktop and from the keys, held to 0 ... 1; wrong values refused"

# A hostile client.
# expect_error NAME MEMBER ARGS...: dbus-send's call is answered with the D-Bus error NAME.
expect_error() {
  local want=$1 out
  shift
  out=$(timeout 10 dbus-send --session --print-reply --dest="$NAME" /org/mpris/MediaPlayer2 "$@" 2>&1) &&
    fail "$1 was accepted: $out"
  grep -q "^Error org.freedesktop.DBus.Error.$want" <<<"$out" || fail "$1 answered: $out"
}
expect_error InvalidArgs org.mpris.MediaPlayer2.Player.Seek string:ahead
expect_error InvalidArgs org.mpris.MediaPlayer2.Player.SetPosition int64:5 objpath:/x
expect_error PropertyReadOnly org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player \
  string:PlaybackStatus variant:string:Stopped
expect_error UnknownProperty org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:LoopStatus
expect_error NotSupported org.mpris.MediaPlayer2.Player.OpenUri string:file:///etc/passwd
expect_error UnknownMethod org.mpris.MediaPlayer2.Player.Explode
before=$(whole_seconds)
mark=$(signal_mark)
player_call SetPosition ox /org/ondrel/Ondrel/album/9/track/9 25000000 >/dev/null || fail "SetPosition (stale id) failed"
player_call SetPosition ox /org/ondrel/Ondrel/album/1/track/1 999000000 >/dev/null || fail "SetPosition (past the end) failed"
player_call SetPosition ox /org/ondrel/Ondrel/album/1/track/1 -- -5 >/dev/null || fail "SetPosition (negative) failed"
sleep 1
now=$(whole_seconds)
[ "$now" -ge "$before" ] && [ "$now" -le $((before + 3)) ] || fail "position moved from $before to $now"
tail -n +$((mark + 1)) "$SIGNALS" | grep -q "member=Seeked" && fail "a Seeked signal for an ignored SetPosition"
player_call Seek x -- -9223372036854775808 >/dev/null || fail "Seek by the least offset failed"
for i in $(seq 1 50); do now=$(whole_seconds); [ "$now" -le 2 ] && break; sleep 0.1; done
[ "$now" -le 2 ] || fail "position $now after a seek before the start"
player_call Seek x 9223372036854775807 >/dev/null || fail "Seek by the greatest offset failed"
wait_playing "Alpha/One/03.mp3"
pass "wrong types, read-only property, OpenUri, unknown method: errors; stale or outside positions ignored; seeks past either end"

started=$(date +%s%N)
flood=$("$MPRIS_FLOOD" "$NAME" 1000) || fail "the flood was not answered whole: $flood"
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$flood" = "answers=1000 errors=500" ] || fail "flood: $flood"
wait_until Playing pc status
[ "$(pc metadata xesam:title)" = "One 3" ] || fail "the flood changed the track"
case "$(playing_file)" in *Alpha/One/03.mp3) ;; *) fail "MPlayer has '$(playing_file)' open after the flood" ;; esac
key Up
wait_playing "Alpha/One/02.mp3"
pass "1,000 hostile calls answered in $took ms ($flood); the album plays on and keys still work"

# A second instance goes by its process id.
first_pid=$APP_PID first_log=$LOG
LOG="$E2E_DIR/second.log"
start_app
second_pid=$APP_PID
wait_log "MPRIS: Offered on the session bus as $NAME.instance$second_pid"
timeout 10 playerctl -l | grep -qx "ondrel.instance$second_pid" || fail "playerctl does not list the second instance"
timeout 10 busctl --user call "$NAME.instance$second_pid" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Quit ||
  fail "Quit to the second instance"
wait_exit 15
expect_status 0
# The first instance keeps its place in resume.conf while it plays, so the second resumes there and
# may be playing when Quit comes.
expect_log "Exit Status: "
APP_PID=$first_pid LOG=$first_log
pass "a second instance as $NAME.instance<pid>, ended by Quit"

timeout 10 busctl --user call "$NAME" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Quit || fail "Quit"
wait_exit 15
expect_status 0
expect_log "Exit Status: 2"
[ "$(sed -n 1p "$HOME/.ondrel/resume.conf")" = "tracknum=1" ] || fail "resume file after Quit: $(cat "$HOME/.ondrel/resume.conf")"
pass "Quit ends the program like the eject button"

# The bus going away mid-run: one line, and the player goes on.
start_app
wait_window
wait_log "MPRIS: Offered on the session bus as $NAME"
wait_playing "Alpha/One/02.mp3"           # resumed where Quit left it
kill "${E2E_HELPERS[0]}"                  # the session bus
wait_log "MPRIS: The session bus connection was lost"
key Down
wait_playing "Alpha/One/03.mp3"
[ "$(log_count "MPRIS:")" = 2 ] || fail "MPRIS lines after the bus went: $(grep "MPRIS:" "$LOG")"
close_window
wait_exit 15
expect_status 0
pass "the session bus ending mid-run: one log line, the album plays on"

unset DBUS_SESSION_BUS_ADDRESS
start_app
wait_window
wait_log "About to draw control arrows"
wait_log "MPRIS: No session bus"
[ "$(log_count "MPRIS:")" = 1 ] || fail "more than one MPRIS line without a bus"
wait_playing "Alpha/One/03.mp3"           # resumed where the last run was closed
key Up
wait_playing "Alpha/One/02.mp3"
close_window
wait_exit 15
expect_status 0
pass "no session bus: one log line, and the player plays"
