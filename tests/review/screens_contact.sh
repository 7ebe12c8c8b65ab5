#!/usr/bin/env bash
# The contact sheet of the title pictures, the nation-choice screen of each board and the
# overview, drawn by the program on the headless backend.
#   screens_contact.sh OUT.png DATA_DIR QUORVANE SHELL_DEMO SHELL_SCRIPT ANIMPREVIEW
set -euo pipefail
out=$1 data=$2 game=$3 shell_demo=$4 shell_script=$5 preview=$6
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shots=()
for players in 3 4 5 6 8; do
    # From three humans: one human and players - 1 computers, then START GAME.
    {
        echo "wait 100"
        echo "click 220 145"
        echo "click 110 131"; echo "click 74 106"; echo "click 110 131"; echo "click 74 106"
        for ((k = 3; k < players; ++k)); do echo "click 110 131"; done
        echo "click 300 429"
        echo "wait 100"
        echo "shot choose_$players.png"
    } > "$dir/choose_$players.script"
    mkdir -p "$dir/run_$players"
    (cd "$dir/run_$players" && QUORVANE_DATA="$data" QUORVANE_VIDEO=headless QUORVANE_INPUT="$dir/choose_$players.script" \
        QUORVANE_SHOT_DIR="$dir" QUORVANE_WATCHDOG_MS=2000 QUORVANE_FREE_MEMORY=8000000 "$game" /NT /NS >/dev/null 2>&1 || true)
    shots+=("$dir/choose_$players.png")
done
(cd "$dir" && QUORVANE_DATA="$data" QUORVANE_VIDEO=headless QUORVANE_INPUT="$shell_script" QUORVANE_SHOT_DIR="$dir" \
    "$shell_demo" >/dev/null 2>&1)
"$preview" "$out" "$data/P2" "$data/P3" "$data/P4" "$data/hv_logo.flc" "$data/quorvane.flc" "${shots[@]}" \
    "$dir/shell_overview.png"
echo "contact sheet: $out"
