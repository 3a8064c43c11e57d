#!/usr/bin/env bash
# Unpacks sdl12-compat (SDL 1.2's interface over SDL 2, Debian's libsdl1.2-compat) into FOLDER and
# prints the folder that holds its libSDL-1.2.so.0, for LD_LIBRARY_PATH. The package conflicts with
# libsdl1.2-dev, so it is not installed: apt-get download and dpkg -x, once per FOLDER.
# Usage: tools/fetch-sdl12-compat.sh FOLDER
set -euo pipefail
dest=${1:?usage: fetch-sdl12-compat.sh FOLDER}
mkdir -p "$dest"

library() { find "$dest/root" -name 'libSDL-1.2.so.0' -print -quit 2>/dev/null || true; }

download() {
  (cd "$1" && apt-get download -q libsdl1.2-compat >/dev/null 2>"$1/apt.log") && return 0
  # A machine whose package lists are missing or stale: refresh them once.
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null 2>>"$1/apt.log" || true
  (cd "$1" && apt-get download -q libsdl1.2-compat >/dev/null 2>>"$1/apt.log")
}

if [ -z "$(library)" ]; then
  work=$(mktemp -d "$dest/fetch.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  download "$work" || { cat "$work/apt.log" >&2; echo "fetch-sdl12-compat: download failed" >&2; exit 1; }
  dpkg -x "$work"/libsdl1.2-compat_*.deb "$work/root"
  # Renamed into place whole, so parallel runs never see half of it; a run that lost the race
  # leaves the other's copy.
  mv -T "$work/root" "$dest/root" 2>/dev/null || true
fi
found=$(library)
[ -n "$found" ] || { echo "fetch-sdl12-compat: no libSDL-1.2.so.0 in libsdl1.2-compat" >&2; exit 1; }
dirname "$found"
