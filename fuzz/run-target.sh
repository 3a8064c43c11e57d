#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on a copy of its seed files and
# prints one line about it: fuzz/run-target.sh EXE SEED-DIR SECONDS WORK-DIR
# WORK-DIR is emptied first; it then holds the grown corpus, the log and any
# crash file. The status is non-zero when the target found something.
set -uo pipefail
exe=$1 seeds=$2 seconds=$3 work=$4
name=$(basename "$exe")
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/"
before=$(find "$work/corpus" -type f | wc -l)

# The targets write their scratch files under TMPDIR; memory is fastest.
base=/tmp
[ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/ondrel-fuzz-$name.XXXXXX")
# Words the target's input is made of, when it has a list of them beside its source.
dict=()
[ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
# Leaks of a library the target calls, not of the program, when it has a list of them beside its source.
[ -f "$here/$name.lsan" ] && export LSAN_OPTIONS="suppressions=$here/$name.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
TMPDIR=$scratch "$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
  -artifact_prefix="$work/" "$work/corpus" > "$work/fuzz.log" 2>&1
status=$?
rm -rf "$scratch"

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -1)
after=$(find "$work/corpus" -type f | wc -l)
if [ $status -eq 0 ]; then
  printf '%-20s ok      %s s, %s runs, corpus %s -> %s\n' "$name" "$seconds" "${runs:-?}" "$before" "$after"
else
  found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | head -1)
  printf '%-20s FAILED  status %s, input %s, log %s\n' "$name" "$status" "${found:-none}" "$work/fuzz.log"
fi
exit $status
