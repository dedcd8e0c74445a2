#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing; quiet when all are there.
# DUV_DEPS=game (./play) asks only for what the programs need, not the test libraries and
# tools. What it says goes to standard error, so that a caller's standard output stays its own.
set -euo pipefail
need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
if [ "${DUV_DEPS:-all}" != game ]; then
  have_pkg libgtest-dev || need+=(libgtest-dev)
  have_pkg libgmock-dev || need+=(libgmock-dev)
  # tools/check-layers, run by the tests.
  have_cmd python3 || need+=(python3)
  # The package test checks the Debian package with lintian.
  have_cmd lintian || need+=(lintian)
fi
have_pkg libcli11-dev || need+=(libcli11-dev)
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)
have_pkg libxxhash-dev || need+=(libxxhash-dev)
have_pkg libzstd-dev || need+=(libzstd-dev)
have_pkg libncurses-dev || have_pkg libncursesw5-dev || need+=(libncurses-dev)
if [ "${DUV_NEED_BENCH:-0}" = 1 ]; then have_pkg libbenchmark-dev || need+=(libbenchmark-dev); fi
# The web site's browser test (./test): headless Chromium and the HTML checker.
if [ "${DUV_NEED_BROWSER:-0}" = 1 ]; then
  have_cmd chromium || need+=(chromium)
  have_cmd tidy || need+=(tidy)
  have_cmd npm || need+=(npm)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing the Debian packages the build needs: ${need[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
  echo "Installed." >&2
fi
# The accessibility check of the browser test runs axe-core (an npm package) inside each page:
# kept in .cache/npm of the source tree, out of version control.
axe_version=4.14.1
if [ "${DUV_NEED_BROWSER:-0}" = 1 ]; then
  cache="$(cd "$(dirname "$0")/.." && pwd)/.cache/npm"
  if ! grep -qs "\"version\": \"$axe_version\"" "$cache/node_modules/axe-core/package.json"; then
    echo "Installing axe-core $axe_version for the browser test into $cache" >&2
    mkdir -p "$cache"
    npm install --prefix "$cache" --no-audit --no-fund --no-save --silent \
      "axe-core@$axe_version" >&2
  fi
fi
