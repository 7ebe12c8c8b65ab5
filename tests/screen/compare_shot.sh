#!/usr/bin/env bash
# Runs a program under the headless backend with an input script and compares each shot it
# takes with the committed reference of the same name.
#   compare_shot.sh PNGDIFF REFERENCE_DIR SCRIPT PROGRAM [ARGS...]
# With QUORVANE_UPDATE_REFERENCES=1 the references are rewritten instead.
set -euo pipefail
pngdiff=$1 refdir=$2 script=$3; shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUORVANE_VIDEO=headless QUORVANE_INPUT="$script" QUORVANE_SHOT_DIR="$out" "$@"
status=0
for shot in $(awk '$1 == "shot" {print $2}' "$script"); do
    if [ "${QUORVANE_UPDATE_REFERENCES:-}" = 1 ]; then
        cp "$out/$shot" "$refdir/$shot"
    elif ! "$pngdiff" "$refdir/$shot" "$out/$shot"; then
        echo "shot $shot differs from its reference" >&2
        mkdir -p "${QUORVANE_FAILED_SHOTS:-/tmp/quorvane-failed-shots}"
        cp "$out/$shot" "${QUORVANE_FAILED_SHOTS:-/tmp/quorvane-failed-shots}/"
        status=1
    fi
done
exit $status
