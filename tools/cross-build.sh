#!/usr/bin/env bash
# Builds Ondrel for another processor with Debian's cross toolchain, warnings as errors, and runs its
# unit tests and the window and keys end-to-end tests under qemu-user (i386 runs on the machine itself):
#   tools/cross-build.sh ARCH [test]        ARCH: armhf, arm64 or i386
# The build goes to build-ARCH/, the libraries' root to .cross/ARCH/ (both kept between runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?ARCH: armhf, arm64 or i386}
build=$root/build-$arch
sysroot=$root/.cross/$arch

"$root/tools/cross/toolchain.sh" "$arch"
"$root/tools/install-deps.sh"
"$root/tools/cross/sysroot.sh" "$arch" "$sysroot"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/tools/cross/$arch.cmake" \
  -DONDREL_SYSROOT="$sysroot" -DONDREL_WERROR=ON >/dev/null
status=0
cmake --build "$build" -j2 -- --no-print-directory > "$build/build.log" 2>&1 || status=$?
grep -vE '^\[ *[0-9]+%\]|^Consolidate|^-- ' "$build/build.log" || true
[ "$status" -eq 0 ] || { echo "cross-build: the $arch build failed" >&2; exit 1; }
echo "cross-build: $arch built"
[ "${2:-}" = test ] || exit 0

# The unit tests of every folder, then the window and keys-and-resume end-to-end tests with the
# program run the same way (the X server, MPlayer and the shells are the machine's own). The root holds
# libmpv's header only, not its library: the tests that play through mpv are left out.
status=0
ctest --test-dir "$build" -j2 -LE e2e -E '/mpv( |$)|^Mpv' --output-on-failure --timeout 300 > "$build/ctest.log" 2>&1 || status=1
ctest --test-dir "$build" -L e2e -R '^e2e\.(test_window|test_keys_and_resume)$' --output-on-failure --timeout 600 \
  >> "$build/ctest.log" 2>&1 || status=1
grep -E '^[0-9]+% tests passed|^Total Test time|\*\*\*Failed|\*\*\*Timeout|Not Run|Exception' "$build/ctest.log"
[ $status -eq 0 ] || grep -A30 -E '\*\*\*Failed|\*\*\*Timeout' "$build/ctest.log" | head -150
exit $status
