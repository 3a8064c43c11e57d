#!/usr/bin/env bash
# Installs the Debian packages Ondrel needs to build, run and test, when they are missing.
# Quiet when everything is there already. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev libtag1-dev
  mplayer
  googletest libgtest-dev clang libclang-rt-14-dev e2fsprogs strace
  xvfb xdotool libxtst6 x11-apps x11-utils libx11-dev imagemagick python3
  sox libsox-fmt-mp3 lame vorbis-tools flac opus-tools wavpack ffmpeg zlib1g-dev
  fonts-dejavu-core fonts-wqy-microhei libturbojpeg0-dev libmpv-dev libsystemd-dev
  pulseaudio pulseaudio-utils
  dbus playerctl lintian desktop-file-utils appstream dpkg-dev fakeroot file libsdl2-2.0-0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
