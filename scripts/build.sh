#!/usr/bin/env bash
# Configures (once) and builds into build/ with every core.
#   VOSTRELL_BUILD_DIR     the build folder (default build/)
#   VOSTRELL_CMAKE_ARGS    extra arguments for the first configuration
#   VOSTRELL_BUILD_TARGETS only these targets instead of everything
#   VOSTRELL_BUILD_JOBS    how many compilers run at once (default: one a core)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VOSTRELL_BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VOSTRELL_CMAKE_ARGS:-}
fi
targets=()
for t in ${VOSTRELL_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${VOSTRELL_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
