#!/usr/bin/env bash
# The same inputs through the builds for every processor: the album order, the settings and resume
# readers, the picture checks and the other readers over the fuzz seeds (tools/arch_answers.cpp), run
# on the machine's own build (build/) and on each build-ARCH/ through its emulator, answers compared
# line by line with the machine's own.
#   tools/cross-compare.sh [ARCH...]      (default: each ARCH that has a build-ARCH/)
# The builds must exist (./test.sh, tools/cross-build.sh ARCH); their arch_answers is brought up to date.
# Exits 0 when every architecture gives the machine's answers, 1 when one differs, 2 on a set-up error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
archs=("$@")
if [ ${#archs[@]} -eq 0 ]; then
  for dir in "$root"/build-{armhf,arm64,i386}; do [ -d "$dir/emulated" ] && archs+=("${dir##*/build-}"); done
fi
[ ${#archs[@]} -gt 0 ] || { echo "cross-compare: no build-ARCH/ to compare (tools/cross-build.sh ARCH)" >&2; exit 2; }
work=$(mktemp -d /tmp/ondrel-cross-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT

# answers BUILD-DIR RUNNER NAME: NAME's answers into $work/NAME.
answers() {
  cmake --build "$1" --target arch_answers -- --no-print-directory > "$work/$3.build" 2>&1 ||
    { cat "$work/$3.build" >&2; echo "cross-compare: arch_answers of $1 does not build" >&2; exit 2; }
  "$2" "$root" > "$work/$3" || { echo "cross-compare: arch_answers failed on $3" >&2; exit 2; }
}

native=$(dpkg --print-architecture)
answers "$root/build" "$root/build/arch_answers" "$native"
status=0
for arch in "${archs[@]}"; do
  answers "$root/build-$arch" "$root/build-$arch/emulated/arch_answers" "$arch"
  if diff -u "$work/$native" "$work/$arch" > "$work/$arch.diff"; then
    echo "cross-compare: $arch gives the same $(wc -l < "$work/$arch") answers as $native"
  else
    echo "cross-compare: $arch answers differently from $native:"
    head -n 60 "$work/$arch.diff"
    status=1
  fi
done
exit $status
