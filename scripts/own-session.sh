#!/usr/bin/env bash
# Runs one test program in a session of its own. The kernel shares the
# processor out between sessions first (autogroup scheduling) and only then
# between the threads of a session by their nice values. The transfer
# engine's workers run at the lowest priority (nice 19): in the session of a
# parallel ctest run they would get a sliver of the processor beside the
# other test programs' busy threads, and a publication that takes 20 s alone
# could take many minutes. In a session of its own a test program's workers
# compete only with its own threads and servers.
# An interrupt or termination is passed on to the program.
#
#   scripts/own-session.sh <program> [arguments...]
set -u
if ! command -v setsid >/dev/null 2>&1; then
  exec "$@"
fi
# A background job of a script is no process group leader, so setsid makes
# the new session without forking: $! is the program itself.
setsid "$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' INT TERM HUP
wait "$child"
rc=$?
# A trapped signal ends the wait early: wait for the program to end.
while kill -0 "$child" 2>/dev/null; do
  wait "$child"
  rc=$?
done
exit "$rc"
