#!/usr/bin/env bash
# Installs the Debian packages Ondrel needs, when they are missing:
#   tools/install-deps.sh player   to build and run the player on your music
#   tools/install-deps.sh demo     the player, and what ./run.sh demo uses (a virtual display,
#                                  xdotool, and the encoders that make the demo's albums)
#   tools/install-deps.sh [test]   everything: the demo's, and what the tests, benchmarks,
#                                  fuzzing and the Debian package use
# Quiet when everything is there already. Needs root (or sudo) only when something is missing.
set -euo pipefail

mode=${1:-test}
player=(
  cmake g++ pkg-config make
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev libtag1-dev libcue-dev libx11-dev
  libturbojpeg0-dev libmpv-dev libsystemd-dev
  mplayer fonts-dejavu-core fonts-wqy-microhei
)
demo=(
  xvfb x11-utils xdotool imagemagick
  sox lame vorbis-tools flac
)
test=(
  googletest libgtest-dev zlib1g-dev clang libclang-rt-14-dev e2fsprogs strace
  libxtst6 x11-apps python3
  libsox-fmt-mp3 opus-tools wavpack ffmpeg
  pulseaudio pulseaudio-utils
  dbus playerctl lintian desktop-file-utils appstream dpkg-dev fakeroot file libsdl2-2.0-0
)
case $mode in
  player) packages=("${player[@]}") ;;
  demo) packages=("${player[@]}" "${demo[@]}") ;;
  test) packages=("${player[@]}" "${demo[@]}" "${test[@]}") ;;
  *) echo "usage: tools/install-deps.sh [player|demo|test]" >&2; exit 2 ;;
esac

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
