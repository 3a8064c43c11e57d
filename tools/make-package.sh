#!/usr/bin/env bash
# Builds the Debian package from a release build with Debian's compiler flags (hardening included):
#   tools/make-package.sh [ARCH] [OUTPUT-FOLDER]     (ARCH: this machine's by default, or armhf, arm64,
#                                                     i386; OUTPUT-FOLDER: out/ by default)
# and checks it with lintian. Install it with: sudo apt install ./out/ondrel_<version>_<arch>.deb
# For another architecture the program is cross-built against the root of tools/cross/sysroot.sh,
# and its library dependencies come from dpkg-shlibdeps for that architecture, which reads the shlibs
# and symbols files of that root's packages (they are not installed, so not in dpkg's database).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(dpkg --print-architecture)
arch=$host
case ${1:-} in
  "$host" | armhf | arm64 | i386) arch=$1; shift ;;
esac
out=${1:-$root/out}
"$root/tools/install-deps.sh"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-architecture -a "$arch" -c dpkg-buildflags --get "$1" 2>/dev/null; }
# The package needs only the program: no tests, and cpack's install step builds nothing more.
settings=(-DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
cpack_settings=()
if [ "$arch" = "$host" ]; then
  build=$root/build-deb
else
  build=$root/build-deb-$arch
  sysroot=$root/.cross/$arch
  "$root/tools/cross/toolchain.sh" "$arch"
  "$root/tools/cross/sysroot.sh" "$arch" "$sysroot"
  settings+=(-DCMAKE_TOOLCHAIN_FILE="$root/tools/cross/$arch.cmake" -DONDREL_SYSROOT="$sysroot")
fi
cmake -S "$root" -B "$build" "${settings[@]}" \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j2 --target ondrel package-documents -- --no-print-directory >"$build/build.log" 2>&1 ||
  { grep -vE '^\[ *[0-9]+%\]' "$build/build.log" >&2; echo "build failed" >&2; exit 1; }

if [ "$arch" != "$host" ]; then
  # Each package of the root that declares its libraries (a shlibs or symbols file) unpacked with its
  # control files: dpkg-shlibdeps -S finds a library in such a tree and takes the package's word for it.
  shlibs=$build/shlibs
  rm -rf "$shlibs"
  mkdir -p "$shlibs/debian"
  trees=()
  for deb in "$sysroot"/.debs/*.deb; do
    # The whole listing first: grep -q stops reading at its match, and under pipefail tar's broken pipe
    # would count as no match for a package whose control files go on after its shlibs.
    control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
    grep -qE '^(\./)?(shlibs|symbols)$' <<<"$control" || continue
    tree=$shlibs/$(basename "$deb" .deb)
    dpkg-deb -R "$deb" "$tree"
    trees+=("-S$tree")
  done
  printf 'Source: ondrel\n\nPackage: ondrel\nArchitecture: %s\n' "$arch" > "$shlibs/debian/control"
  depends=$(cd "$shlibs" && dpkg-architecture -a "$arch" -c dpkg-shlibdeps -O "${trees[@]}" "$build/ondrel" \
    2>"$build/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') ||
    { cat "$build/shlibdeps.log" >&2; echo "dpkg-shlibdeps failed" >&2; exit 1; }
  [ -n "$depends" ] || { cat "$build/shlibdeps.log" >&2; echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
  others=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$root/tools/package/package.cmake")
  cpack_settings=(-D CPACK_DEBIAN_PACKAGE_ARCHITECTURE="$arch" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF
                  -D CPACK_DEBIAN_PACKAGE_DEPENDS="$depends, $others")
fi
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" "${cpack_settings[@]}" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/ondrel_*_"$arch".deb | head -n 1)
lintian --fail-on error "$deb" || { echo "lintian found errors in $deb" >&2; exit 1; }
echo "package: $deb"
