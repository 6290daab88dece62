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
#
# A run of the whole suite (no ctest arguments, no sanitizer) ends with a
# second pass under German regional settings (LC_ALL=de_DE.UTF-8, a decimal
# comma): the foundation's, the model's, the generator's, the project files'
# and the window tests that read and write numbers, themes and files, so that
# no file number ever follows the regional settings and the typed numbers are
# read as the owner there types them; then the properties panel's number
# fields under C.UTF-8 with a German interface. VOSTRELL_COMMA_PASS=0 leaves it out, =1 asks for it
# after any run. A failure in either pass fails the script.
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
# The default for tests without a time-out of their own; the test programs
# have theirs (cmake/VostrellData.cmake), with room for a shared machine.
# The sanitizers slow the publication peer tests several times over.
timeout=1200
[ -n "$sanitize" ] && timeout=4800
comma_pass=${VOSTRELL_COMMA_PASS:-}
if [ -z "$comma_pass" ]; then
  comma_pass=0
  [ $# -eq 0 ] && [ -z "$sanitize" ] && comma_pass=1
fi
status=0
ctest --output-on-failure --parallel "$jobs" --timeout "$timeout" "$@" || status=$?
if [ "$comma_pass" = 1 ]; then
  # locales-all (scripts/packages.txt) provides the locale; without it the
  # pass would run under "C" and prove nothing. The list is read whole
  # before it is searched: under pipefail, "locale -a | grep -q" fails
  # whenever grep stops at the match before locale has written the rest.
  locales=$(locale -a 2>/dev/null || true)
  if ! grep -qix 'de_DE\.utf-\?8' <<<"$locales"; then
    echo "test.sh: the locale de_DE.UTF-8 is missing (package locales-all)" >&2
    exit 1
  fi
  echo "== second pass under LC_ALL=de_DE.UTF-8 =="
  started=$(date +%s)
  # The foundation's, the model's, the generator's, the project files' and
  # the lighter window programs' tests whole. The publication peer tests are
  # left out: they upload what the generator made, which this pass covers,
  # and take minutes.
  LC_ALL=de_DE.UTF-8 ctest --output-on-failure --parallel "$jobs" --timeout "$timeout" \
    -L '^(foundation|model|generator|project|controls|views|richtext|dialogs)$' \
    -E '_peers|_catalogues$' || status=$?
  # Of the main window and the shop settings, the tests that read themes and
  # write and read the owner's files (start, preview, export, save and open,
  # themes, taxes of the sample shop) and those that type and read numbers
  # (the properties panel, shipping, the taxes grid, the Tax Rates dialog and
  # the tax wizard), which type the regional decimal character.
  comma_windows='FrameInitTest.*:FrameBrowserStartTest.*:FrameFileCommandsTest.*:FrameSaveQuestionTest.*'
  comma_windows+=':FramePublishFailureTest.*:FrameLanguageRoundTest.*:FrameSkinTest.*:FrameModelTest.*:FrameTest.*'
  comma_windows+=':FramePropertyEditsTest.*:FrameWeightUnitsTest.*'
  comma_windows+=':FrameTypedAmountsTest.*:FrameLazyWindowsTest.*:FramePanelsTest.*:FramePlaceholdersTest.*'
  comma_windows+=':PrivateThemesTest.*:ShopSettingsDialogTest.*:LanguageSwitchTest.*:TaxesSampleShopTest.*'
  comma_windows+=':TaxesWindowTest.*:TaxesWizardTest.*'
  comma_windows+=':TaxesWizardSampleShopTest.*:TaxCategoryFollowTest.*:PaymentServerPagesTest.*'
  LC_ALL=de_DE.UTF-8 GTEST_FILTER="$comma_windows" \
    ctest --output-on-failure --parallel "$jobs" --timeout "$timeout" \
    -L '^(mainframe|shopsettings)$' -E '_peers|_catalogues$|_user_guide$' || status=$?
  # The properties panel's number fields once more with a German interface
  # (VOSTRELL_TEST_LANGUAGE) on regional settings that group no thousands
  # (C.UTF-8), where the owner types the comma for the decimal point.
  field_tests='FramePropertyEditsTest.EveryTypedField*:FramePropertyEditsTest.ThePriceIsWrittenOut*'
  field_tests+=':FramePropertyEditsTest.QuantityModes*:FramePropertyEditsTest.FlagsTax*'
  LC_ALL=C.UTF-8 VOSTRELL_TEST_LANGUAGE=German GTEST_FILTER="$field_tests" \
    ctest --output-on-failure --parallel "$jobs" --timeout "$timeout" \
    -L '^mainframe$' -E '_peers|_catalogues$|_user_guide$' || status=$?
  echo "== second pass: $(( $(date +%s) - started )) s =="
fi
exit "$status"
