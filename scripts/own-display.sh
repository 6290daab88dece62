#!/usr/bin/env bash
# Runs one window test program on an Xvfb display of its own, so that window
# tests can run side by side: simulated mouse and keyboard input goes to
# whichever window has the focus on a display, and two programs sharing one
# would type into each other's windows. Xvfb picks a free display number
# itself (-displayfd), which avoids the lock-file races of several xvfb-run -a
# starting at once. Keys do not repeat (-r): on a busy machine a simulated key
# can stay down past the repeat delay and type its letter twice. Without Xvfb
# the program runs on the display it was given. The screen is 1600 x 1200
# unless VOSTRELL_TEST_SCREEN names another (e.g. 1024x768x24, for tests of
# what fits a small screen).
#
#   scripts/own-display.sh <program> [arguments...]
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
numfile=$(mktemp)
trap 'rm -f "$numfile"' EXIT
Xvfb -displayfd 3 -screen 0 "${VOSTRELL_TEST_SCREEN:-1600x1200x24}" -nolisten tcp -r 3>"$numfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$numfile" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.05
done
num=$(tr -dc '0-9' <"$numfile")
if [ -z "$num" ]; then
  echo "own-display.sh: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
export DISPLAY=":$num"
"$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$rc"
