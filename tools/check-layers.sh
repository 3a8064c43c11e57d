#!/usr/bin/env bash
# Checks that every layer includes only layers below it:
#   mediaplayer < host < library < gui < playback < screens < app
# The player layer (mediaplayer) depends on nothing of the program at all.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
layers=(mediaplayer host library gui playback screens app)
status=0
for i in "${!layers[@]}"; do
  layer=${layers[$i]}
  [ -d "$root/src/$layer" ] || continue
  higher=("${layers[@]:$((i + 1))}")
  [ "$layer" = mediaplayer ] && higher=("${layers[@]:1}")
  [ ${#higher[@]} -eq 0 ] && continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${higher[*]}"))/"
  if found=$(grep -rnE "$pattern" "$root/src/$layer"); then
    echo "check-layers: src/$layer includes a layer above it:"
    echo "$found" | sed "s|$root/||"
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-layers: every layer includes only the layers below it"
exit $status
