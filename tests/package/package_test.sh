#!/usr/bin/env bash
# The Debian package of a build: lintian finds nothing to warn about (when lintian is installed),
# the files are where Debian wants them, and unpacked into a temporary root (dpkg -x) it runs as
# a new user would run it: HOME in a temporary directory, started from a directory without a
# league.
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

# lintian prints a line for each thing it finds: E: an error, W: a warning, I: and below only
# information (for a debug build, among them the hardening that only the package preset has).
if command -v lintian >/dev/null 2>&1; then
    lintian "$deb" >"$tmp/lintian.out" 2>&1 || true
    if grep -E '^[EW]: ' "$tmp/lintian.out"; then
        fail "lintian found errors or warnings in $(basename "$deb")"
    fi
    grep -q '^[EW]: ' "$tmp/lintian.out" || echo "ok: lintian printed no E: or W: line"
else
    echo "skipped: lintian is missing, so the package was not checked with it"
fi

dpkg -x "$deb" "$tmp/root"
doc=usr/share/doc/duv
for f in usr/bin/duv usr/bin/duvstats usr/share/duv/DUV.DAT usr/share/duv/GAME.DAT \
         usr/share/man/man6/duv.6.gz usr/share/man/man6/duvstats.6.gz \
         $doc/copyright $doc/changelog.gz $doc/README.md $doc/docs/league.md $doc/docs/formats.md \
         usr/share/bash-completion/completions/duv usr/share/bash-completion/completions/duvstats; do
    [ -e "$tmp/root/$f" ] || fail "$f is not in the package"
done
for f in usr/share/man/man6/duv.6.gz usr/share/man/man6/duvstats.6.gz $doc/changelog.gz; do
    gzip -t "$tmp/root/$f" || fail "$f is not gzip"
done
# The changelog's newest entry is this version's; the copyright file's licence is LICENSE's.
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$tmp/root/$doc/changelog.gz" | head -n 1 | grep -q "^duv ($version) " \
    || fail "the changelog's newest entry is not version $version"
sed -n '/^Permission is hereby granted/,$p' "$(dirname "$0")/../../LICENSE" >"$tmp/license"
sed -n '/^License: Expat$/,$p' "$tmp/root/$doc/copyright" | sed -n '/Permission is hereby/,$p' \
    | sed -e 's/^ //' -e 's/^\.$//' >"$tmp/copyright-license"
cmp -s "$tmp/license" "$tmp/copyright-license" \
    || fail "the copyright file's licence text differs from LICENSE: $(diff "$tmp/license" "$tmp/copyright-license")"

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
