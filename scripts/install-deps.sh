#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tallowmere need, and the npm
# packages of the browser test (tests/browser, exactly as its package-lock.json names them).
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev libqt6sql6-sqlite
  libgl-dev libsqlite3-dev libcurl4-openssl-dev libsodium-dev libgumbo-dev libtag1-dev libxml2-dev libbenchmark-dev
  sqlite3 libxml2-utils python3-pyftpdlib python3-openssl lftp openssl ca-certificates sox libsox-fmt-mp3
  fonts-dejavu-core xvfb xauth imagemagick xdotool qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info dpkg-dev
  chromium default-jre-headless
)
# Node.js with npm, unless a Node.js is there already (Debian's npm would replace its npm).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser test's packages: installed again only when the lock file changed. No package
# runs an install script, and no browser is downloaded (the test drives Debian's chromium).
browser=$(cd "$(dirname "$0")/../tests/browser" && pwd)
stamp=$browser/node_modules/.installed-from
lock_hash=$(sha256sum "$browser/package-lock.json" | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  echo "Installing the browser test's npm packages"
  (cd "$browser" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$lock_hash" >"$stamp"
fi
