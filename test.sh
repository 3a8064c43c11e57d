#!/usr/bin/env bash
# Builds Ondrel with its tests and runs them all (unit, live MPlayer, end to end under Xvfb).
#   ./test.sh         the normal build, then the whole suite again built with AddressSanitizer
#                     and UndefinedBehaviorSanitizer, then a short run of every fuzz target
#   ./test.sh quick   the normal build only
# The full run also builds for armhf and runs its unit tests and the window and keys tests under
# qemu-user (tools/cross-build.sh armhf test), and compares its answers with the normal build's.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)

run_suite() {  # run_suite BUILD-DIR LABEL [CMAKE-ARGS...]
  local build=$1 label=$2
  shift 2
  "$root/tools/build.sh" "$build" "$@" || return 1
  echo "== $label tests"
  ctest --test-dir "$build" -j2 --output-on-failure --timeout 300 > "$build/ctest.log" 2>&1
  local status=$?
  grep -E '^[0-9]+% tests passed|^Total Test time|\*\*\*Failed|\*\*\*Timeout|Not Run|Exception' "$build/ctest.log"
  [ $status -eq 0 ] || { echo "(full output: $build/ctest.log)"; grep -A40 -E '\*\*\*Failed|\*\*\*Timeout' "$build/ctest.log" | head -200; }
  return $status
}

status=0
"$root/tools/check-layers.sh" || status=1
run_suite "$root/build" "normal" || status=1
if [ "${1:-}" != quick ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-sanitize" "sanitizer" -DONDREL_SANITIZE=ON || status=1
  echo "== fuzz targets, 10 s each"
  "$root/tools/fuzz.sh" 10 || status=1
  echo "== armhf build and tests under qemu"
  "$root/tools/cross-build.sh" armhf test || status=1
  "$root/tools/cross-compare.sh" armhf || status=1
fi
exit $status
