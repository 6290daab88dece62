#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VOSTRELL_BUILD_DIR:-$top/build}
# Without a project named, the sample shop opens: a fresh copy of it, so the
# repository's files stay as they are.
if [ $# -eq 0 ] && [ -f "$top/examples/Garden Shop.vlo" ]; then
  sample=$(mktemp -d "${TMPDIR:-/tmp}/vostrell-sample.XXXXXX")
  cp -R "$top/examples/Garden Shop.vlo" "$top/examples/Garden Shop_files" "$sample/"
  set -- "$sample/Garden Shop.vlo"
fi
exec "$build/src/app/vostrell" "$@"
