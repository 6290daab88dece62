#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each window test
# program runs on an Xvfb display of its own (scripts/own-display.sh);
# headless tests run with none. Extra arguments go to ctest
# (e.g. scripts/test.sh -L model).
#
#   scripts/test.sh --sanitize address [ctest arguments]
#       the whole suite built with AddressSanitizer and
#       UndefinedBehaviorSanitizer, in build-asan/
#   scripts/test.sh --sanitize thread [ctest arguments]
#       the transfer engine's tests built with ThreadSanitizer, in
#       build-tsan/ (other labels can be asked for with -L)
# The suppressions for system libraries are in scripts/sanitizers/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitize=""
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=${2:-}
  shift 2 || { echo "--sanitize needs address or thread" >&2; exit 2; }
fi
supp=$top/scripts/sanitizers
case "$sanitize" in
  "")
    ;;
  address)
    export VOSTRELL_BUILD_DIR=${VOSTRELL_BUILD_DIR:-$top/build-asan}
    export VOSTRELL_CMAKE_ARGS="-DVOSTRELL_SANITIZE=address -DVOSTRELL_BUILD_BENCH=OFF"
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
    # GTK's accessibility bridge opens a D-Bus connection at start-up that
    # lives as long as the process: the window tests need no screen reader.
    export NO_AT_BRIDGE=1
    ;;
  thread)
    export VOSTRELL_BUILD_DIR=${VOSTRELL_BUILD_DIR:-$top/build-tsan}
    export VOSTRELL_CMAKE_ARGS="-DVOSTRELL_SANITIZE=thread -DVOSTRELL_BUILD_BENCH=OFF"
    export VOSTRELL_BUILD_TARGETS=${VOSTRELL_BUILD_TARGETS:-"vostrell_data test_transfer test_transfer_peers"}
    export TSAN_OPTIONS="suppressions=$supp/tsan.supp:second_deadlock_stack=1:history_size=4"
    [ $# -eq 0 ] && set -- -L '^transfer$'
    ;;
  *)
    echo "--sanitize takes address or thread, not '$sanitize'" >&2
    exit 2
    ;;
esac
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VOSTRELL_BUILD_DIR:-$top/build}
cd "$build"
jobs=$(nproc)
# The sanitizers slow the publication peer tests several times over.
timeout=600
[ -n "$sanitize" ] && timeout=2400
ctest --output-on-failure --parallel "$jobs" --timeout "$timeout" "$@"
