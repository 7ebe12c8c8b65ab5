#!/usr/bin/env bash
# Runs the program on the small data set of the game tests in a fresh working directory.
#   run_on_fixture.sh FIXTURE_TOOL PLAYERS PROGRAM [ARGS...]
set -euo pipefail
tool=$1 players=$2; shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" "$dir/data" "$players" >/dev/null
mkdir -p "$dir/work" && cd "$dir/work"
QUORVANE_DATA="$dir/data" QUORVANE_FREE_MEMORY=8000000 "$@"
