#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Called through
# sudo from a desktop user's session, the set-up runs as root and the program
# as that user (with the user's home, settings and session), when the user
# can reach the built program and its data; otherwise it runs as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VOSTRELL_BUILD_DIR:-$top/build}
program="$build/src/app/vostrell"
data="${VOSTRELL_DATA_DIR:-$build/share/vostrell}"

# The desktop user who called sudo, when the program can run as that user.
as_user=""
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
   id -u "$SUDO_USER" >/dev/null 2>&1 && command -v runuser >/dev/null &&
   runuser -u "$SUDO_USER" -- test -x "$program" -a -r "$data/Vostrell.dat"; then
  as_user=$SUDO_USER
fi

# Without a project named, the sample shop opens: a fresh copy of it, so the
# repository's files stay as they are.
if [ $# -eq 0 ] && [ -f "$top/examples/Garden Shop.vlo" ]; then
  sample=$(mktemp -d "${TMPDIR:-/tmp}/vostrell-sample.XXXXXX")
  cp -R "$top/examples/Garden Shop.vlo" "$top/examples/Garden Shop_files" "$sample/"
  [ -n "$as_user" ] && chown -R "$as_user:" "$sample"
  set -- "$sample/Garden Shop.vlo"
fi

if [ -z "$as_user" ]; then
  exec "$program" "$@"
fi
uid=$(id -u "$as_user")
home=$(getent passwd "$as_user" | cut -d: -f6)
session=(HOME="$home" USER="$as_user" LOGNAME="$as_user")
# The user's own session bus and runtime folder, not root's.
if [ -d "/run/user/$uid" ]; then
  session+=(XDG_RUNTIME_DIR="/run/user/$uid")
  [ -S "/run/user/$uid/bus" ] && session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$uid/bus")
fi
exec runuser -u "$as_user" -- env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
  -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS "${session[@]}" VOSTRELL_DATA_DIR="$data" "$program" "$@"
