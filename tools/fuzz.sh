#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz and runs
# each one for a bounded time: tools/fuzz.sh [SECONDS-PER-TARGET, default 30]
# Each target starts from a copy of its seed files in fuzz/corpus/<target>/;
# what it finds (grown corpus, crash files, log) stays in
# build-fuzz/fuzz-runs/<target>/. One line per target; the status is non-zero
# when any target found a crash.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${1:-30}
case $seconds in
  '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS-PER-TARGET]" >&2; exit 2 ;;
esac

"$root/tools/install-deps.sh" || exit 1
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DONDREL_FUZZ=ON -DONDREL_TESTS=OFF > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "fuzz: configure failed" >&2; exit 1; }
cmake --build "$build" --target fuzz_targets -j2 -- --no-print-directory > "$build/build.log" 2>&1 ||
  { grep -vE '^\[ *[0-9]+%\]' "$build/build.log" >&2; echo "fuzz: build failed" >&2; exit 1; }

status=0
for src in "$root"/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  [ "$name" = fuzz_support ] && continue
  bash "$root/fuzz/run-target.sh" "$build/fuzz/$name" "$root/fuzz/corpus/$name" "$seconds" \
    "$build/fuzz-runs/$name" || status=1
done
exit $status
