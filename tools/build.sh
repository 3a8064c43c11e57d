#!/usr/bin/env bash
# Installs what is missing, configures and builds: tools/build.sh [BUILD-DIR] [CMAKE-ARGS...]
# ONDREL_DEPS=player|demo|test (default test) says what to install (tools/install-deps.sh); the
# tests are built only when GoogleTest is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/tools/install-deps.sh" "${ONDREL_DEPS:-test}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# Compiler output only: progress lines are dropped. The build's own status decides.
status=0
cmake --build "$build" -j2 -- --no-print-directory > "$build/build.log" 2>&1 || status=$?
grep -vE '^\[ *[0-9]+%\]|^Consolidate|^-- ' "$build/build.log" || true
[ "$status" -eq 0 ] || { echo "build failed" >&2; exit 1; }
