#!/usr/bin/env bash
# Checks that every layer includes only layers below it:
#   mediaplayer < host < library < gui < playback < screens < app
# The player layer (mediaplayer) depends on nothing of the program at all. Besides:
# - app/ reaches the player only through playback's door: it includes no header of mediaplayer/;
# - playback/ says what changed in its own words and leaves painting to the screens: it includes no gui/;
# - the play state is written in playback/ alone.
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
# One forbidden include: check <folder> <what it may not include> <pattern after #include>.
check() {
  local found
  if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($3)" "$root/src/$1"); then
    echo "check-layers: src/$1 includes $2:"
    echo "$found" | sed "s|$root/||"
    status=1
  fi
}
player_headers=$(cd "$root/src/mediaplayer" && ls *.h | sed 's/\./\\./' | paste -sd '|')
check app "the player layer (it goes through playback/playerdoor.h)" "mediaplayer/|($player_headers)\""
check playback "the drawing toolkit (it marks its changes in playback/changes.h)" "gui/"

# The play state's writers: an assignment outside playback/ is refused.
state='Playing|TrackNum|AlbumPlaying|ResumeSeconds|NowPlayingCover'
if found=$(grep -rnE "(\b($state)([[:space:]]*([-+*/]?=[^=]|\+\+|--)|\.(store|exchange|fetch_))|(\+\+|--)($state)\b)" "$root/src" \
             --include='*.cpp' --include='*.h' | grep -v "^$root/src/playback/" | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//'); then
  echo "check-layers: the play state is written outside src/playback:"
  echo "$found" | sed "s|$root/||"
  status=1
fi

[ $status -eq 0 ] && echo "check-layers: every layer includes only the layers below it"
exit $status
