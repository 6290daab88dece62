#!/usr/bin/env bash
# Unpacks the FTP servers that the transfer tests start besides vsftpd:
# ProFTPD (with mod_tls) and Pure-FTPd. Their Debian packages conflict with
# vsftpd's, so they are not installed: their .deb files are fetched with
# apt-get download and unpacked into a private folder that the tests look in
# (/var/lib/vostrell-test-peers/root, or $VOSTRELL_TEST_PEERS/root). The
# shared libraries they need are ordinary packages (scripts/packages.txt).
# Needs root; does nothing when the folder is already current. The folder is
# replaced as a whole, never left half unpacked; when the packages cannot be
# fetched (no network), a copy unpacked before is kept.
set -euo pipefail
packages=(proftpd-core proftpd-mod-crypto pure-ftpd)
base=${VOSTRELL_TEST_PEERS:-/var/lib/vostrell-test-peers}
root="$base/root"
stamp="$root/.versions"
if [ "$(id -u)" -ne 0 ]; then
  echo "test-peers: not root, ProFTPD and Pure-FTPd are not unpacked (their tests skip)" >&2
  exit 0
fi
candidates() {
  apt-cache policy "${packages[@]}" 2>/dev/null | awk '/Candidate:/ {print $2}' | tr '\n' ' '
}
usable() {
  [ -x "$root/usr/sbin/proftpd" ] && [ -f "$root/usr/lib/proftpd/mod_tls.so" ] &&
    [ -x "$root/usr/sbin/pure-ftpd" ] && [ -f "$stamp" ]
}
current() {
  usable && [ "$(cat "$stamp")" = "$(candidates)" ]
}
current && exit 0

mkdir -p "$base"
chmod 0755 "$base"
# Test runs of several work trees may get here at once: one unpacks, the
# others wait and then find the folder current.
exec 9>"$base/unpack.lock"
flock 9
current && exit 0
work=$(mktemp -d "$base/download.XXXXXX")
trap 'rm -rf "$work" "$root.new" "$root.old"' EXIT
chmod 0755 "$work"  # apt's download user writes here
cd "$work"
if ! apt-get download -q "${packages[@]}" >/dev/null 2>&1; then
  apt-get update -qq >/dev/null 2>&1 || true
  if ! apt-get download -q "${packages[@]}" >download.log 2>&1; then
    if usable; then
      echo "test-peers: could not fetch ${packages[*]} (no network?); keeping the copy in $root" >&2
      exit 0
    fi
    echo "test-peers: could not fetch ${packages[*]} with apt-get download (no network?)." >&2
    echo "test-peers: the ProFTPD and Pure-FTPd transfer tests need them; apt said:" >&2
    sed 's/^/  /' download.log >&2
    exit 1
  fi
fi
rm -rf "$root.new" "$root.old"
mkdir -p "$root.new"
for deb in ./*.deb; do dpkg-deb -x "$deb" "$root.new"; done
# After a possible apt-get update the candidates may be newer than before.
candidates > "$root.new/.versions"
if [ -e "$root" ]; then mv "$root" "$root.old"; fi
mv "$root.new" "$root"
echo "test-peers: ProFTPD and Pure-FTPd unpacked into $root"
