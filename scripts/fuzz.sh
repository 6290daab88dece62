#!/usr/bin/env bash
# The fuzz targets of fuzz/ (libFuzzer, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), built into build-fuzz/.
#
#   scripts/fuzz.sh replay [target ...]
#       runs every seed input of fuzz/corpus/<target>/ through its target
#       once: a regression run of seconds, as CI does
#   scripts/fuzz.sh run SECONDS [target ...]
#       a fuzzing campaign of SECONDS per target. It grows a working corpus in
#       build-fuzz/corpus/<target>/ (seeded from fuzz/corpus/) and keeps any
#       input that crashes, leaks or hangs in build-fuzz/artifacts/<target>/.
#       Add a small input that shows a fault to fuzz/corpus/<target>/ once the
#       fault is mended.
# Without targets, every target. Extra libFuzzer options can be given in
# VOSTRELL_FUZZ_OPTIONS (e.g. "-jobs=4 -workers=4"); VOSTRELL_BUILD_JOBS
# compilers build the targets (default: one a core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
case "$mode" in
  replay) shift ;;
  run)
    seconds=${2:-}
    [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 run SECONDS [target ...]" >&2; exit 2; }
    shift 2
    ;;
  *)
    echo "usage: $0 replay [target ...] | $0 run SECONDS [target ...]" >&2
    exit 2
    ;;
esac
all=()
for dir in "$top"/fuzz/corpus/*/; do all+=("$(basename "$dir")"); done
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

"$top/scripts/install-deps.sh"
build=${VOSTRELL_FUZZ_BUILD_DIR:-$top/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOSTRELL_BUILD_FUZZ=ON -DVOSTRELL_SANITIZE=address \
    -DVOSTRELL_BUILD_TESTS=OFF -DVOSTRELL_BUILD_BENCH=OFF
fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$build" --parallel "${VOSTRELL_BUILD_JOBS:-$(nproc)}" "${build_targets[@]}"

supp=$top/scripts/sanitizers
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
status=0
for t in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$t
  seeds=$top/fuzz/corpus/$t
  # shellcheck disable=SC2086
  if [ "$mode" = replay ]; then
    echo "== replay $t ($(find "$seeds" -type f | wc -l) seeds)"
    if ! "$binary" ${VOSTRELL_FUZZ_OPTIONS:-} "$seeds"/*; then
      echo "FAILED: $t" >&2
      status=1
    fi
  else
    corpus=$build/corpus/$t
    artifacts=$build/artifacts/$t
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz $t for ${seconds}s"
    if ! "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" ${VOSTRELL_FUZZ_OPTIONS:-} \
        "$corpus" "$seeds"; then
      echo "FINDING: $t (see $artifacts)" >&2
      status=1
    fi
  fi
done
exit $status
