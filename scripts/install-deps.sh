#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tallowmere need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev libqt6sql6-sqlite
  libgl-dev libsqlite3-dev libcurl4-openssl-dev libsodium-dev libgumbo-dev libtag1-dev libxml2-dev libbenchmark-dev
  sqlite3 libxml2-utils python3-pyftpdlib python3-openssl lftp openssl ca-certificates sox libsox-fmt-mp3
  fonts-dejavu-core xvfb xauth imagemagick xdotool qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info dpkg-dev lintian help2man
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
