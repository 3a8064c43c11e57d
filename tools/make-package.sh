#!/usr/bin/env bash
# Builds the Debian package from a release build with Debian's compiler flags (hardening included):
#   tools/make-package.sh [OUTPUT-FOLDER]     (default: out/)
# and checks it with lintian. Install it with: sudo apt install ./out/ondrel_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out}
build=$root/build-deb
"$root/tools/install-deps.sh"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# The package needs only the program: no tests, and cpack's install step builds nothing more.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j2 --target ondrel package-documents -- --no-print-directory >"$build/build.log" 2>&1 ||
  { grep -vE '^\[ *[0-9]+%\]' "$build/build.log" >&2; echo "build failed" >&2; exit 1; }
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" 2>&1 || { cat "$build/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/ondrel_*.deb | head -n 1)
lintian --fail-on error "$deb" || { echo "lintian found errors in $deb" >&2; exit 1; }
echo "package: $deb"
