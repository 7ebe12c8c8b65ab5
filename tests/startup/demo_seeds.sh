#!/bin/sh
# Runs the self-running demo of N nations for ROUNDS rounds twice with each seed given: every run
# ends with status 0 (the integrity checks pass after every phase and every calamity) and both
# runs of a seed leave the same autosaves, byte for byte. A game the chart ends early leaves its
# end-of-game save alone. No computer's ship planning may reach its clock cap. DEMO_SWITCH adds a
# switch to the command line (such as "/S-"); with "/S-" and QV_SAVEDUMP set, no save may show a
# ship.
#   demo_seeds.sh QUORVANE DATA_DIR N ROUNDS SEED...
program=$1 data=$2 n=$3 rounds=$4
shift 4
switch=${DEMO_SWITCH:-}
[ -f "$data/qvrn.ct1" ] || exit 77
for seed in "$@"; do
    a=$(mktemp -d) b=$(mktemp -d)
    for dir in "$a" "$b"; do
        (cd "$dir" && QUORVANE_DATA="$data" QUORVANE_SEED="$seed" QUORVANE_STOP_AFTER_ROUNDS="$rounds" \
            "$program" /NT /NS /SRD"$n" $switch >/dev/null 2>errors.txt) || { echo "seed $seed: the demo failed" >&2; rm -rf "$a" "$b"; exit 1; }
        if grep -q "clock cap" "$dir/errors.txt"; then
            echo "seed $seed: a ship planning reached its clock cap" >&2
            rm -rf "$a" "$b"
            exit 1
        fi
    done
    if [ "$switch" = "/S-" ] && [ -n "${QV_SAVEDUMP:-}" ] && "$QV_SAVEDUMP" "$a/savgamea.dat" | grep -q "ships [1-4]:"; then
        echo "seed $seed: a computer built a ship with ships switched off" >&2
        rm -rf "$a" "$b"
        exit 1
    fi
    same=1
    cmp "$a/savgamea.dat" "$b/savgamea.dat" || same=0
    if [ -f "$a/savgameb.dat" ] || [ -f "$b/savgameb.dat" ]; then
        cmp "$a/savgameb.dat" "$b/savgameb.dat" || same=0
    fi
    if [ "$same" = 0 ]; then
        echo "seed $seed: the runs differ" >&2
        rm -rf "$a" "$b"
        exit 1
    fi
    rm -rf "$a" "$b"
done
