#!/usr/bin/env bash
# ./play's standard output is the game's alone: its own messages (installing packages, setting
# up and building build-release/) go to standard error, and it says nothing when nothing is
# built. The real ./play would build the source tree's build-release/ (minutes, and a second
# build beside the one under test), so it runs here in a copy of its surroundings: the real
# ./play and tools/ensure-deps.sh, the programs of BUILD_DIR as build-release/bin, and on PATH
# stand-ins for cmake, dpkg-query, apt-get and sudo that print on standard output what the real
# tools print there (cmake --build: what Ninja prints when it has nothing to do, when it builds
# and when a file does not compile).
#   tests/package/play_output_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/duv-play-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# STUBS/state/ says what the stand-ins find: "installed" (every package is there), "stale" (the
# build has work to do) and "broken" (the build fails).
stubs="$tmp/stubs"
mkdir -p "$stubs/bin" "$stubs/state"
cat >"$stubs/bin/dpkg-query" <<'END'
#!/bin/sh
[ -e "$DUV_STUBS/state/installed" ] && printf 'install ok installed'
exit 0
END
cat >"$stubs/bin/apt-get" <<'END'
#!/bin/sh
echo "Reading package lists... Done"
END
cat >"$stubs/bin/sudo" <<'END'
#!/bin/sh
exec "$@"
END
cat >"$stubs/bin/cmake" <<'END'
#!/bin/sh
case "$1" in
--preset)
    mkdir -p build-release && : >build-release/build.ninja
    echo "-- Configuring done" ;;
--build)
    echo "[0/2] Re-checking globbed directories..."
    if [ -e "$DUV_STUBS/state/broken" ]; then
        echo "[1/2] Building CXX object CMakeFiles/duv.dir/apps/duv/main.cpp.o"
        echo "FAILED: CMakeFiles/duv.dir/apps/duv/main.cpp.o"
        echo "main.cpp:1:1: error: expected declaration"
        echo "ninja: build stopped: subcommand failed."
        exit 1
    elif [ -e "$DUV_STUBS/state/stale" ]; then
        echo "[1/2] Building CXX object CMakeFiles/duv.dir/apps/duv/main.cpp.o"
        echo "[2/2] Linking CXX executable bin/duv"
    else
        echo "ninja: no work to do."
    fi ;;
esac
END
chmod +x "$stubs"/bin/*

tree="$tmp/tree"
mkdir -p "$tree/tools" "$tree/build-release/bin"
cp "$src/play" "$tree/play"
cp "$src/tools/ensure-deps.sh" "$tree/tools/ensure-deps.sh"
ln -s "$build/bin/duv" "$tree/build-release/bin/duv"
ln -s "$build/bin/duvstats" "$tree/build-release/bin/duvstats"

# Every run plays in the same fresh user league directory, filled by the first run below.
export HOME="$tmp/home"
unset DUV_HOME XDG_DATA_HOME
mkdir -p "$HOME"

commands=("--version" "simulate --games 1 --seed 3 --json")
for c in "${commands[@]}"; do
    # shellcheck disable=SC2086 # each command is a list of words
    (cd "$tmp" && "$build/bin/duv" $c >"$tmp/expected-${c%% *}.out" 2>/dev/null) \
        || fail "duv $c did not run"
done
while IFS= read -r line; do
    python3 -c 'import json, sys; json.loads(sys.argv[1])' "$line" 2>/dev/null \
        || fail "duv simulate --json printed a line that is not JSON: ${line:0:80}"
done <"$tmp/expected-simulate.out"

# A case: its name, the state the stand-ins find, whether build-release/ is set up, whether the
# game starts, and what standard error must say (empty: nothing at all).
cases=(
    "up to date|installed|set up|starts|"
    "sources changed|installed stale|set up|starts|Building duv and duvstats;[2/2] Linking;Built: build-release/bin/duv"
    "fresh checkout|stale|not set up|starts|Installing the Debian packages;Setting up the build;Building duv and duvstats in build-release/ (the first build;Built: build-release/bin/duv"
    "build fails|installed broken|set up|stops|Building duv and duvstats;error: expected declaration"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name state setup starts said <<<"$case"
    for c in "${commands[@]}"; do
        rm -rf "${stubs:?}/state"/* "$tree/build-release/build.ninja"
        for s in $state; do : >"$stubs/state/$s"; done
        [ "$setup" = "set up" ] && : >"$tree/build-release/build.ninja"
        status=0
        # shellcheck disable=SC2086 # each command is a list of words
        (cd "$tmp" && DUV_STUBS="$stubs" PATH="$stubs/bin:$PATH" "$tree/play" $c \
            >"$tmp/play.out" 2>"$tmp/play.err") || status=$?
        if [ "$starts" = starts ]; then
            [ "$status" -eq 0 ] || fail "$name: ./play $c failed: $(cat "$tmp/play.err")"
            cmp -s "$tmp/play.out" "$tmp/expected-${c%% *}.out" \
                || fail "$name: ./play $c printed more than duv on standard output: $(head -c 300 "$tmp/play.out")"
        else
            [ "$status" -ne 0 ] || fail "$name: ./play $c did not fail"
            [ ! -s "$tmp/play.out" ] || fail "$name: ./play $c printed on standard output: $(head -c 300 "$tmp/play.out")"
            ! grep -q "^Built" "$tmp/play.err" || fail "$name: ./play $c said Built"
        fi
        if [ -z "$said" ]; then
            [ ! -s "$tmp/play.err" ] || fail "$name: ./play $c said something: $(cat "$tmp/play.err")"
        else
            IFS=';' read -ra messages <<<"$said"
            for m in "${messages[@]}"; do
                grep -qF "$m" "$tmp/play.err" || fail "$name: ./play $c did not say \"$m\" on standard error"
            done
        fi
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "ok: ./play printed the game's output alone, its own messages on standard error"
