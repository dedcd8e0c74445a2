#!/usr/bin/env bash
# The Debian package of a build, unpacked into a temporary root (dpkg -x) and run from there as
# a new user would: HOME in a temporary directory, started from a directory without a league.
#   tests/package/package_test.sh BUILD_DIR
# Exit status 77 (skipped) when dpkg-deb is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "skipped: dpkg-deb is missing, so the package cannot be built or unpacked"
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/duv-package-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
shopt -s nullglob
debs=("$tmp"/pkg/duv_*_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "not one duv_<version>_<arch>.deb in $tmp/pkg: $(ls -R "$tmp/pkg")"
deb=${debs[0]}
echo "package: $(basename "$deb")"
dpkg -x "$deb" "$tmp/root"
for f in usr/bin/duv usr/bin/duvstats usr/share/duv/DUV.DAT usr/share/duv/GAME.DAT \
         usr/share/man/man6/duv.6 usr/share/man/man6/duvstats.6; do
    [ -e "$tmp/root/$f" ] || fail "$f is not in the package"
done

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
run() { env -u DUV_HOME -u XDG_DATA_HOME HOME="$tmp/home" "$@"; }

run "$tmp/root/usr/bin/duv" simulate --games 3 --seed 5 >"$tmp/simulate.out" 2>"$tmp/simulate.err" \
    || { cat "$tmp/simulate.err"; fail "duv simulate --games 3"; }
[ "$(wc -l <"$tmp/simulate.out")" -eq 3 ] || { cat "$tmp/simulate.out"; fail "3 game lines"; }
[ -f "$tmp/home/.local/share/duv/DUV.DAT" ] || fail "the user's league directory was not filled"

run "$tmp/root/usr/bin/duvstats" export --out "$tmp/export" >"$tmp/export.out" 2>"$tmp/export.err" \
    || { cat "$tmp/export.err"; fail "duvstats export"; }
ls "$tmp"/export/*/standings.csv >/dev/null 2>&1 || fail "no standings.csv exported"

run "$tmp/root/usr/bin/duvstats" standings >"$tmp/standings.out" 2>&1 || { cat "$tmp/standings.out"; fail "duvstats standings"; }
grep -q "Team" "$tmp/standings.out" || fail "standings without headings"
echo "ok: duv simulate, duvstats export and duvstats standings ran from the unpacked package"
