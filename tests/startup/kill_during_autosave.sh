#!/usr/bin/env bash
# Kills a self-running demo with SIGKILL until a kill leaves a hidden file of the autosave
# writer behind (a temporary file, or the spare an autosave is swapped with), then checks that
# the save on disk is whole and that the next start of the program removes the hidden file.
#   kill_during_autosave.sh QUORVANE QV_SAVEDUMP DATA_DIR
set -u
exe=$(realpath "$1")
savedump=$(realpath "$2")
export QUORVANE_DATA=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export QUORVANE_VIDEO=headless QUORVANE_AUDIO=none QUORVANE_FREE_MEMORY=8000000
stale() { find . -maxdepth 1 -name '.savgame*' -type f | head -n 1; }
for try in $(seq 1 300); do
    QUORVANE_STOP_AFTER_ROUNDS=100 "$exe" /NT /NS /SRD5 >/dev/null 2>&1 &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 400 + 20)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$(stale)" ] && break
done
left=$(stale)
if [ -z "$left" ]; then
    echo "no kill landed during an autosave in 300 tries"
    exit 1
fi
echo "try $try left $left behind"
for save in savgamea.dat savgameb.dat; do
    [ -f "$save" ] || continue
    if ! "$savedump" "$save" >dump.txt || ! grep -q '^CRC: *intact' dump.txt; then
        echo "$save is not a whole game file after the kill"
        exit 1
    fi
done
# The next start removes what the killed write left; the title menu waits for input, which the
# empty script ends through the watchdog.
QUORVANE_INPUT="" QUORVANE_WATCHDOG_MS=1000 "$exe" /NT /NS >/dev/null 2>&1
if [ -n "$(stale)" ]; then
    echo "the next start left $(stale) behind"
    exit 1
fi
echo "the save stayed whole and the next start removed the temporary file"
