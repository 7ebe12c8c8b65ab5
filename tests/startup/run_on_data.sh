#!/usr/bin/env bash
# Runs the program on a data set in a fresh working directory; status 77 (skipped) when the
# data set has not been generated.
#   run_on_data.sh DATA_DIR PROGRAM [ARGS...]
set -euo pipefail
data=$1; shift
[ -f "$data/qvrn.ct1" ] || exit 77
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
QUORVANE_DATA="$data" QUORVANE_FREE_MEMORY=8000000 "$@"
