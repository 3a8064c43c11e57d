#!/bin/sh
# Starts Ondrel from the folder that holds its pictures and font.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/ondrel" || exit 1
exec ./ondrel "$@"
