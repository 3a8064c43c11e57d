#!/usr/bin/env bash
# --help and --version print and end with 0 without a display, a settings folder or a log line;
# an unknown option puts the usage on standard error and ends with 2.
source "$(dirname "$0")/lib.sh"
E2E_DIR=$(mktemp -d /tmp/ondrel-e2e-XXXXXX)
trap 'E2E_FAILED=1; e2e_cleanup' ERR
trap e2e_cleanup EXIT
export HOME="$E2E_DIR/home"
mkdir -p "$HOME"
unset DISPLAY   # a window could not open: reaching SDL would end with status 1

run() {  # run ARGS...: sets OUT, ERR, STATUS
  (cd "$ONDREL_SOURCE_DIR" && exec "$ONDREL_BIN" "$@") >"$E2E_DIR/out" 2>"$E2E_DIR/err"
  STATUS=$?
  OUT=$(cat "$E2E_DIR/out") ERR=$(cat "$E2E_DIR/err")
}

version=$(sed -n 's/^project(Ondrel VERSION \([0-9.]*\).*/\1/p' "$ONDREL_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

run --version
[ "$STATUS" = 0 ] || fail "--version ended with $STATUS: $ERR"
[ "$OUT" = "Ondrel $version" ] || fail "--version printed '$OUT', the build's version is $version"
[ -z "$ERR" ] || fail "--version wrote to stderr: $ERR"
pass "--version"

run --help
[ "$STATUS" = 0 ] || fail "--help ended with $STATUS: $ERR"
help=$OUT
[ "$(head -n 1 <<<"$help")" = "Usage: ondrel [--help | --version]" ] || fail "--help printed: $help"
grep -q -- "--version" <<<"$help" || fail "--help does not name --version"
[ -z "$ERR" ] || fail "--help wrote to stderr: $ERR"
pass "--help"

for bad in --bogus -x "--help=1" "some words"; do
  run "$bad"
  [ "$STATUS" = 2 ] || fail "'$bad' ended with $STATUS"
  [ -z "$OUT" ] || fail "'$bad' wrote to stdout: $OUT"
  [ "$ERR" = "ondrel: unknown option '$bad'"$'\n'"$help" ] || fail "'$bad' printed on stderr: $ERR"
done
pass "unknown options"

[ ! -e "$HOME/.ondrel" ] || fail "an option run made the settings folder"
pass "no settings folder"
