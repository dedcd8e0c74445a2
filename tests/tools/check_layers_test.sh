#!/usr/bin/env bash
# tools/check-layers on a copy of the source tree: clean as it stands; an upward include planted
# in a room, and a cycle planted between two folders of one room, each refused with the file and
# the include named.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fresh() {
    rm -rf "$tmp/tree" && mkdir "$tmp/tree"
    cp "$src/CMakeLists.txt" "$tmp/tree/"
    for d in common season game statsprog league apps; do cp -r "$src/$d" "$tmp/tree/"; done
}
fail() { echo "FAILED: $*"; exit 1; }

fresh
out=$("$src/tools/check-layers" --root "$tmp/tree") || fail "the tree as it stands: $out"

# The clock is below the down loop: it may not include it.
fresh
sed -i '0,/#include "game\/clock\/clock.hpp"/s//#include "game\/clock\/clock.hpp"\n#include "game\/flow\/flow.hpp"/' \
    "$tmp/tree/game/clock/clock.cpp"
if out=$("$src/tools/check-layers" --root "$tmp/tree"); then fail "an upward include passed"; fi
grep -q '^game/clock/clock.cpp:[0-9]*: includes game/flow/flow.hpp of duv_game_flow' <<<"$out" ||
    fail "the upward include not named: $out"

# The season program's site folder uses the folder above it; the folder above may not use it back.
fresh
printf '#include "statsprog/site/html.hpp"\n' >>"$tmp/tree/statsprog/league_data.cpp"
if out=$("$src/tools/check-layers" --root "$tmp/tree"); then fail "a cycle of folders passed"; fi
grep -q 'statsprog/league_data.cpp:[0-9]*: includes statsprog/site/html.hpp' <<<"$out" ||
    fail "the cycle's include not named: $out"
echo "check-layers: 3 cases passed"
