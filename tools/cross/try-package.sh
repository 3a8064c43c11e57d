#!/usr/bin/env bash
# Installs the package made for another processor into a root of that processor and starts it there:
#   tools/cross/try-package.sh ARCH [DEB]      (DEB: the newest out/ondrel_*_ARCH.deb by default)
# The root is made with the machine's own tools: the packages its Depends name, downloaded for ARCH
# with their own dependencies as if nothing were installed, and the package itself, each unpacked with
# dpkg -x. apt first resolves the whole Depends, MPlayer included; MPlayer's packages are then left out
# of the download (the machine's own plays: the emulator hands the program's exec of it to the kernel).
# The installed launcher's way in (its folder, then ./ondrel) is followed with the program run by
# qemu-user inside that root, on Xvfb with a scratch home and one album: the strip is drawn, Return
# plays the album, Escape ends it with status 0 and its resume file written. The downloaded packages
# stay in .cross/ARCH-run/.
set -uo pipefail
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:?ARCH: armhf, arm64 or i386}
deb=${2:-$(ls -t "$root_dir"/out/ondrel_*_"$arch".deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "try-package: no package for $arch (tools/make-package.sh $arch)" >&2; exit 2; }
case $arch in
  armhf) emulator=qemu-arm ;;
  arm64) emulator=qemu-aarch64 ;;
  i386) emulator=qemu-i386 ;;
  *) echo "try-package: unknown ARCH $arch" >&2; exit 2 ;;
esac
export ONDREL_SOURCE_DIR=$root_dir
source "$root_dir/tests/e2e/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 2 30

# The packages Depends names, without versions, the first of each choice.
packages=()
for want in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g'); do
  packages+=("$want")
done
debs=$root_dir/.cross/$arch-run
mkdir -p "$debs/partial" "$E2E_DIR/state"
touch "$E2E_DIR/state/status"
apt_root() {  # apt_root ARGS...: apt-get for ARCH with an empty list of installed packages
  apt-get -qq -o Debug::NoLocking=1 -o Dir::State::status="$E2E_DIR/state/status" -o APT::Architecture="$arch" \
    -o APT::Architectures::="$arch" -o Dir::Cache::archives="$debs" -o APT::Sandbox::User=root \
    install --no-install-recommends -y "$@" >"$E2E_DIR/apt.log" 2>&1 ||
    { cat "$E2E_DIR/apt.log" >&2; fail "apt-get could not resolve or download the Depends for $arch"; }
}
apt_root --simulate "${packages[@]}"
resolved=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$E2E_DIR/apt.log" | sort)
pass "apt resolves the whole Depends for $arch: $(wc -l <<<"$resolved") packages"
without=()
for want in "${packages[@]}"; do [ "$want" = mplayer ] || without+=("$want"); done
apt_root --simulate "${without[@]}"
needed=$(sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1_\2/p' "$E2E_DIR/apt.log" | sed 's/:/%3a/g')
apt_root --download-only "${without[@]}"
root="$E2E_DIR/root"
count=0
for name in $needed; do  # NAME_VERSION, as apt names the file
  package=""
  for file in "$debs/${name}_$arch.deb" "$debs/${name}_all.deb"; do
    [ -f "$file" ] && package=$file
  done
  [ -n "$package" ] || fail "no downloaded package for $name"
  dpkg -x "$package" "$root" || fail "dpkg -x $package failed"
  count=$((count + 1))
done
dpkg -x "$deb" "$root" || fail "dpkg -x $deb failed"
find "$root" -type l -lname '/*' | while read -r link; do ln -sfn "$root$(readlink "$link")" "$link"; done
[ -f "$root/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" ] || fail "the root lacks the font"
pass "$(basename "$deb") and the $count packages of its Depends but MPlayer's unpacked into $root"

# What /usr/bin/ondrel does: into the program's folder, then ./ondrel.
grep -q 'cd "$here/../lib/ondrel"' "$root/usr/bin/ondrel" && grep -q 'exec ./ondrel' "$root/usr/bin/ondrel" ||
  fail "the launcher no longer starts ./ondrel in ../lib/ondrel"
# SDL 1.2 would fall back to a text console without the X server's libraries: X11 it must be.
SDL_VIDEODRIVER=x11 run_program "$root/usr/lib/ondrel" "$emulator" -L "$root" ./ondrel
wait_log "About to draw control arrows" 120
wait_window
grep -q "$root/usr/lib/.*libSDL-1.2.so" "/proc/$APP_PID/maps" || fail "SDL 1.2 is not the root's"
grep -q "$root/usr/lib/.*libtag.so" "/proc/$APP_PID/maps" || fail "TagLib is not the root's"
expect_no_log "Could not load"
key Return
wait_playing "Band/Album/01.mp3" 60
key Escape
wait_exit 60
expect_status 0
[ -f "$HOME/.ondrel/resume.conf" ] || fail "no resume file after the quit"
pass "the $arch package starts in its own root under $emulator, plays and quits on Escape"
