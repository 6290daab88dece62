#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Window tests run on
# an Xvfb display; headless tests run with none. Extra arguments go to ctest
# (e.g. scripts/test.sh -L model).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VOSTRELL_BUILD_DIR:-$top/build}
cd "$build"
jobs=$(nproc)
xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
