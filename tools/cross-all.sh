#!/usr/bin/env bash
# Every other processor from one command: for armhf, arm64 and i386 the build with its tests
# (tools/cross-build.sh ARCH test), the package with lintian (tools/make-package.sh ARCH) and its start
# in a root of its own (tools/cross/try-package.sh ARCH); then the answers of all of them against the
# machine's own build (tools/cross-compare.sh), which is built first when missing.
#   tools/cross-all.sh [ARCH...]      (default: armhf arm64 i386)
# One line per step; the status is non-zero when any step failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
archs=("$@")
[ ${#archs[@]} -gt 0 ] || archs=(armhf arm64 i386)
status=0
step() {  # step NAME COMMAND...: runs it, its output into .cross/logs/NAME.log
  local name=$1 start=$SECONDS
  shift
  mkdir -p "$root/.cross/logs"
  if "$@" > "$root/.cross/logs/$name.log" 2>&1; then
    echo "ok   $name ($((SECONDS - start)) s)"
  else
    echo "FAIL $name ($((SECONDS - start)) s): .cross/logs/$name.log"
    tail -n 20 "$root/.cross/logs/$name.log"
    status=1
  fi
}
[ -x "$root/build/arch_answers" ] && [ -x "$root/build/tests/wm-close" ] ||
  step native-build "$root/tools/build.sh" "$root/build"
for arch in "${archs[@]}"; do
  step "$arch-build-and-tests" "$root/tools/cross-build.sh" "$arch" test
  step "$arch-package" "$root/tools/make-package.sh" "$arch"
  step "$arch-package-root" "$root/tools/cross/try-package.sh" "$arch"
done
step compare "$root/tools/cross-compare.sh" "${archs[@]}"
exit $status
