#!/usr/bin/env bash
# Unpacks the FTP servers that the transfer tests start besides vsftpd:
# ProFTPD (with mod_tls) and Pure-FTPd. Their Debian packages conflict with
# vsftpd's, so they are not installed: their .deb files are fetched with
# apt-get download and unpacked into a private folder that the tests look in
# (/var/lib/vostrell-test-peers/root, or $VOSTRELL_TEST_PEERS/root). The
# shared libraries they need are ordinary packages (scripts/packages.txt).
# Needs root; does nothing when the folder is already current.
set -euo pipefail
packages=(proftpd-core proftpd-mod-crypto pure-ftpd)
base=${VOSTRELL_TEST_PEERS:-/var/lib/vostrell-test-peers}
root="$base/root"
if [ "$(id -u)" -ne 0 ]; then
  echo "test-peers: not root, ProFTPD and Pure-FTPd are not unpacked (their tests skip)" >&2
  exit 0
fi
versions=$(apt-cache policy "${packages[@]}" 2>/dev/null | awk '/Candidate:/ {print $2}' | tr '\n' ' ')
stamp="$root/.versions"
if [ -x "$root/usr/sbin/proftpd" ] && [ -x "$root/usr/sbin/pure-ftpd" ] && [ -f "$stamp" ] &&
   [ "$(cat "$stamp")" = "$versions" ]; then
  exit 0
fi
mkdir -p "$base"
chmod 0755 "$base"
exec 9>"$base/unpack.lock"
flock 9
work=$(mktemp -d "$base/download.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"  # apt's download user writes here
cd "$work"
if ! apt-get download -q "${packages[@]}" >/dev/null 2>&1; then
  apt-get update -qq
  apt-get download -q "${packages[@]}" >/dev/null
fi
rm -rf "$root.new"
mkdir -p "$root.new"
for deb in ./*.deb; do dpkg-deb -x "$deb" "$root.new"; done
# Recompute after a possible apt-get update.
versions=$(apt-cache policy "${packages[@]}" 2>/dev/null | awk '/Candidate:/ {print $2}' | tr '\n' ' ')
echo -n "$versions" > "$root.new/.versions"
rm -rf "$root"
mv "$root.new" "$root"
echo "test-peers: ProFTPD and Pure-FTPd unpacked into $root"
