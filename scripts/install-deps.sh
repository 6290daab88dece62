#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed 's/\s*#.*//' | grep -v '^\s*$')
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The Nu HTML checker of the generator tests: npm's vnu-jar, in a folder of
# its own (the tests look there, or at $VOSTRELL_VNU_JAR). Debian's npm only
# where no npm is there (a Node.js of another source brings its own).
vnu_version=26.10.12
vnu_root=/var/lib/vostrell-test-tools
vnu_jar=$vnu_root/node_modules/vnu-jar/build/dist/vnu.jar
if [ ! -f "$vnu_jar" ] || [ "$(cat "$vnu_root/vnu-version" 2>/dev/null)" != "$vnu_version" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! command -v npm >/dev/null; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
  fi
  $sudo mkdir -p "$vnu_root"
  $sudo npm install --prefix "$vnu_root" --no-audit --no-fund --loglevel=error "vnu-jar@$vnu_version"
  echo "$vnu_version" | $sudo tee "$vnu_root/vnu-version" >/dev/null
fi
# FTP servers for the transfer tests that cannot be installed beside vsftpd.
"$here/test-peers.sh"
