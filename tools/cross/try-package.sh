#!/usr/bin/env bash
# Installs the package made for another processor into a root of that processor and starts it there:
#   tools/cross/try-package.sh ARCH [DEB]      (DEB: the newest out/ondrel_*_ARCH.deb by default)
# The root is made with the machine's own tools: the package and the packages its Depends need
# (downloaded for ARCH with their dependencies, MPlayer left out: the machine's own plays) unpacked
# with dpkg -x. The installed launcher's way in (its folder, then ./ondrel) is followed with the
# program run by qemu-user inside that root (on i386 by the root's own loader), on Xvfb with a
# scratch home and one album: its window opens, the strip is drawn, Return plays the album, and the
# window's close request ends it with status 0. The downloaded packages stay in .cross/ARCH-run/.
set -uo pipefail
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:?ARCH: armhf, arm64 or i386}
deb=${2:-$(ls -t "$root_dir"/out/ondrel_*_"$arch".deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "try-package: no package for $arch (tools/make-package.sh $arch)" >&2; exit 2; }
case $arch in
  armhf) run=(qemu-arm -L) ;;
  arm64) run=(qemu-aarch64 -L) ;;
  i386) run=() ;;
  *) echo "try-package: unknown ARCH $arch" >&2; exit 2 ;;
esac
export ONDREL_SOURCE_DIR=$root_dir WM_CLOSE=${WM_CLOSE:-$root_dir/build/tests/wm-close}
[ -x "$WM_CLOSE" ] || { echo "try-package: no $WM_CLOSE (build the machine's own tests first)" >&2; exit 2; }
source "$root_dir/tests/e2e/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 2 30

# The packages Depends names, without versions, the first of each choice, MPlayer left out.
packages=()
for want in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g'); do
  [ "$want" = mplayer ] || packages+=("$want")
done
debs=$root_dir/.cross/$arch-run
mkdir -p "$debs/partial" "$E2E_DIR/state"
touch "$E2E_DIR/state/status"
apt-get -qq -o Debug::NoLocking=1 -o Dir::State::status="$E2E_DIR/state/status" -o APT::Architecture="$arch" \
  -o APT::Architectures::="$arch" -o Dir::Cache::archives="$debs" -o APT::Sandbox::User=root \
  install --download-only -y --no-install-recommends "${packages[@]}" >"$E2E_DIR/apt.log" 2>&1 ||
  { cat "$E2E_DIR/apt.log" >&2; fail "the packages of the Depends could not be downloaded"; }
root="$E2E_DIR/root"
for package in "$debs"/*.deb "$deb"; do dpkg -x "$package" "$root" || fail "dpkg -x $package failed"; done
find "$root" -type l -lname '/*' | while read -r link; do ln -sfn "$root$(readlink "$link")" "$link"; done
[ -f "$root/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" ] || fail "the root lacks the font"
pass "$(basename "$deb") and $(ls "$debs"/*.deb | wc -l) packages of its Depends unpacked into $root"

if [ ${#run[@]} -gt 0 ]; then
  run+=("$root")
else
  multiarch=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)
  run=("$root/lib/ld-linux.so.2" --library-path "$root/lib/$multiarch:$root/usr/lib/$multiarch")
fi
# What /usr/bin/ondrel does: into the program's folder, then ./ondrel.
grep -q 'cd "$here/../lib/ondrel"' "$root/usr/bin/ondrel" && grep -q 'exec ./ondrel' "$root/usr/bin/ondrel" ||
  fail "the launcher no longer starts ./ondrel in ../lib/ondrel"
run_program "$root/usr/lib/ondrel" "${run[@]}" ./ondrel
wait_log "About to draw control arrows" 120
wait_window
grep -q "$root/usr/lib/.*libSDL-1.2.so" "/proc/$APP_PID/maps" || fail "SDL 1.2 is not the root's"
expect_no_log "Could not load"
key Return
wait_playing "Band/Album/01.mp3" 60
close_window
wait_exit 60
expect_status 0
pass "the $arch package starts in its own root under $(basename "${run[0]}"), plays and quits"
