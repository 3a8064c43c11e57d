#!/usr/bin/env bash
# Makes a root of Debian's libraries for another processor, to build and run Ondrel against:
#   tools/cross/sysroot.sh ARCH DIR      (ARCH: armhf, arm64 or i386)
# The -dev packages of another architecture cannot all be installed beside the machine's own (SDL 1.2's
# are not multiarch), so they are downloaded with their dependencies as if nothing were installed and
# unpacked into DIR; absolute links are turned to point inside it. libmpv is opened at run time: only
# its header is taken, without the dependencies of the library. The packages stay in DIR/.debs: their
# shlibs and symbols files give a package for that architecture its dependencies
# (tools/make-package.sh ARCH). Quiet when DIR is complete already.
set -euo pipefail
arch=$1
dir=$(realpath -m "$2")  # apt takes a relative folder as one inside its own
stamp=$dir/.complete
packages=(libc6-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev libtag1-dev libcue-dev libx11-dev
  libsystemd-dev libturbojpeg0-dev libgtest-dev zlib1g-dev)
list="$arch ${packages[*]} (packages kept)"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$list" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx "$arch" && [ "$arch" != "$(dpkg --print-architecture)" ]; then
  $sudo dpkg --add-architecture "$arch"
fi
# The package lists are read again when they know nothing of ARCH yet, also after a run that added it
# and could not read them.
apt-cache show "libc6:$arch" >/dev/null 2>&1 || $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null

rm -rf "$dir"
mkdir -p "$dir/.debs/partial" "$dir/.state"
touch "$dir/.state/status"
echo "sysroot: downloading the $arch libraries"
apt-get -qq -o Debug::NoLocking=1 -o Dir::State::status="$dir/.state/status" -o APT::Architecture="$arch" \
  -o APT::Architectures::="$arch" -o Dir::Cache::archives="$dir/.debs" -o APT::Sandbox::User=root \
  install --download-only -y --no-install-recommends "${packages[@]}" >/dev/null
(cd "$dir/.debs" && apt-get -qq -o APT::Sandbox::User=root download "libmpv-dev:$arch" >/dev/null)
for deb in "$dir"/.debs/*.deb; do dpkg -x "$deb" "$dir"; done
# libmpv-dev brings only the header here; its pkg-config file would name libraries that are not.
rm -f "$dir"/usr/lib/*/pkgconfig/mpv.pc "$dir"/usr/lib/*/libmpv.so
find "$dir" -type l -lname '/*' | while read -r link; do ln -sfn "$dir$(readlink "$link")" "$link"; done
rm -rf "$dir/.debs/partial" "$dir/.debs/lock" "$dir/.state"
echo "$list" > "$stamp"
