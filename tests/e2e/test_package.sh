#!/usr/bin/env bash
# The Debian package made from this build: its name, its Depends (the libraries from dpkg-shlibdeps,
# MPlayer and the font), its files (program, pictures, launcher, desktop entry, hicolor icons,
# metainfo, the font as a link to fonts-dejavu-core's), the validators and lintian without errors;
# then the program unpacked with dpkg -x into a scratch root and started from there under Xvfb,
# playing an album until it is closed.
source "$(dirname "$0")/lib.sh"
e2e_begin
album "$HOME/Music/Band/Album" "Band" "Album" 2 30

version=$(sed -n 's/^project(Ondrel VERSION \([0-9.]*\).*/\1/p' "$ONDREL_SOURCE_DIR/CMakeLists.txt")
deb_name="ondrel_${version}_$(dpkg --print-architecture).deb"
# The build folder's own package configuration; cpack works in a folder of the test's.
cpack --config "$ONDREL_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
  { cat "$E2E_DIR/cpack.log" >&2; fail "cpack failed"; }
deb="$E2E_DIR/package/$deb_name"
[ -f "$deb" ] || fail "no $deb_name: $(ls "$E2E_DIR/package")"
pass "cpack made $deb_name"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ondrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
depends=$(field Depends)
for want in mplayer fonts-dejavu-core libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 libsdl-gfx1.2-5 \
            libtag1v5 libcue2 libc6; do
  grep -qE "(^|, )$want( |,|$)" <<<"$depends" || fail "Depends lacks $want: $depends"
done
pass "Depends: $depends"
# libmpv is opened at run time, only when mpv is chosen: dpkg-shlibdeps cannot see it, so the package
# recommends it, and never depends on it.
[ "$(field Recommends)" = libmpv2 ] || fail "Recommends: $(field Recommends)"
grep -q libmpv <<<"$depends" && fail "Depends names libmpv: $depends"
pass "Recommends: libmpv2"

root="$E2E_DIR/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for file in usr/bin/ondrel usr/lib/ondrel/ondrel usr/lib/ondrel/gfx/buttonback.png usr/lib/ondrel/gfx/icon.bmp \
            usr/share/applications/org.ondrel.Ondrel.desktop usr/share/metainfo/org.ondrel.Ondrel.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/ondrel.png usr/share/doc/ondrel/copyright \
            usr/share/doc/ondrel/changelog.gz usr/share/man/man1/ondrel.1.gz; do
  [ -s "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$root/usr/bin/ondrel" ] && [ -x "$root/usr/lib/ondrel/ondrel" ] || fail "the programs are not executable"
for icon in "$root"/usr/share/icons/hicolor/*/apps/ondrel.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  [ "$(identify -format '%wx%h %[channels]' "$icon")" = "$size srgba" ] ||
    fail "$icon is $(identify -format '%wx%h %[channels]' "$icon"), expected $size with alpha"
done
font=usr/lib/ondrel/font/DejaVuSans-Bold.ttf
[ -L "$root/$font" ] || fail "/$font is not a link to the system's font"
target=$(realpath -m -- "/$(dirname "$font")/$(readlink "$root/$font")")
dpkg -S "$target" 2>/dev/null | grep -q "^fonts-dejavu-core: " || fail "/$font links to $target, not fonts-dejavu-core's font"
desktop="$root/usr/share/applications/org.ondrel.Ondrel.desktop"
grep -qx "Icon=ondrel" "$desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=ondrel" "$desktop" || fail "the desktop entry starts another command"
pass "files, executables, icons"

metainfo="$root/usr/share/metainfo/org.ondrel.Ondrel.metainfo.xml"
desktop-file-validate "$desktop" >"$E2E_DIR/validate.log" 2>&1 || { cat "$E2E_DIR/validate.log" >&2; fail "desktop-file-validate"; }
appstreamcli validate --no-net "$metainfo" >"$E2E_DIR/validate.log" 2>&1 ||
  { cat "$E2E_DIR/validate.log" >&2; fail "appstreamcli validate"; }
grep -qF '<launchable type="desktop-id">org.ondrel.Ondrel.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch the installed desktop entry"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
zcat "$root/usr/share/doc/ondrel/changelog.gz" | head -n 1 | grep -qF "ondrel ($version)" ||
  fail "the changelog's entry is not $version"
lintian --fail-on error "$deb" >"$E2E_DIR/lintian.log" 2>&1 || { cat "$E2E_DIR/lintian.log" >&2; fail "lintian found errors"; }
pass "desktop-file-validate, appstreamcli validate, lintian: $(grep -c '^[EW]:' "$E2E_DIR/lintian.log") warnings"

# The font comes with fonts-dejavu-core, a dependency: this machine's copy stands in for it.
mkdir -p "$root/usr/share/fonts/truetype"
ln -s /usr/share/fonts/truetype/dejavu "$root/usr/share/fonts/truetype/dejavu"
out=$("$root/usr/bin/ondrel" --version) || fail "the installed ondrel --version failed"
[ "$out" = "Ondrel $version" ] || fail "the installed program says '$out', the package is $version"
run_program / "$root/usr/bin/ondrel"
wait_window
wait_log "About to draw control arrows"
[ "$(readlink -f "/proc/$APP_PID/exe")" = "$(readlink -f "$root/usr/lib/ondrel/ondrel")" ] ||
  fail "the running program is $(readlink -f "/proc/$APP_PID/exe")"
[ "$(readlink -f "/proc/$APP_PID/cwd")" = "$(readlink -f "$root/usr/lib/ondrel")" ] || fail "not started in its folder"
expect_no_log "Could not load"
key Return
wait_playing "Band/Album/01.mp3" 20
close_window
wait_exit 15
expect_status 0
expect_log "Exit Status: 2"
pass "the unpacked program starts, plays and quits"
