#!/bin/sh
# tools/odds-calibration at the smallest sizes on this build's duv: one replay of a season with
# two runs for each chance, so that the tool keeps working with the programs' output; the
# figures themselves are not checked.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
out=$(python3 "$root/tools/odds-calibration/odds-calibration" --duv "$build/bin/duv" --part b \
    --seasons 1 --runs 2 --jobs 2)
for want in "(b) Season odds: 1 replays" "before week 1" "after week 9" "Brier score"; do
    case $out in
    *"$want"*) ;;
    *) echo "missing: $want"; echo "$out"; exit 1 ;;
    esac
done
# Nine teams in each table: every team's chance is counted once.
[ "$(printf '%s\n' "$out" | grep -c '^  all  *9 ')" = 2 ] || { echo "$out"; exit 1; }
