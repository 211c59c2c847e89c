#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tallowmere need, and the npm
# packages of the browser test (tests/browser, exactly as its package-lock.json names them).
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev libqt6sql6-sqlite
  libgl-dev libsqlite3-dev libcurl4-openssl-dev libsodium-dev libgumbo-dev libtag1-dev libxml2-dev libbenchmark-dev
  libsndfile1-dev libebur128-dev libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  sqlite3 libxml2-utils python3-pyftpdlib python3-openssl lftp openssl ca-certificates sox libsox-fmt-mp3 ffmpeg
  fonts-dejavu-core xvfb xauth imagemagick xdotool qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info dpkg-dev lintian help2man
  chromium default-jre-headless
)
# Node.js with npm, unless a Node.js is there already (Debian's npm would replace its npm).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

# The browser test's packages: installed again only when the lock file changed. No package
# runs an install script, and no browser is downloaded (the test drives Debian's chromium).
install_browser_packages() {
  local browser stamp lock_hash
  browser=$(cd "$(dirname "$0")/../tests/browser" && pwd)
  stamp=$browser/node_modules/.installed-from
  lock_hash=$(sha256sum "$browser/package-lock.json" | cut -d' ' -f1)
  [ "$(cat "$stamp" 2>/dev/null)" = "$lock_hash" ] && return 0
  echo "Installing the browser test's npm packages"
  (cd "$browser" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$lock_hash" >"$stamp"
}

# Real servers the upload tests start themselves on 127.0.0.1. Installing them must start and
# enable no system service.
server_packages=(proftpd-basic proftpd-mod-crypto openssh-server)
# These conflict with proftpd as installed packages: only downloaded, the test build unpacks them.
unpacked_packages=(vsftpd pure-ftpd)
server_debs=/var/cache/tallowmere/test-servers
# The account vsftpd and sshd log the tests in with (they check the system's passwords).
test_user=tallowmere-test
test_password_file=/var/lib/tallowmere-test/password

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_servers=()
for p in "${server_packages[@]}"; do
  installed "$p" || missing_servers+=("$p")
done
missing_debs=()
for p in "${unpacked_packages[@]}"; do
  compgen -G "$server_debs/${p}_*.deb" >/dev/null || missing_debs+=("$p")
done
have_user=yes
{ getent passwd "$test_user" >/dev/null && [ -s "$test_password_file" ]; } || have_user=no
[ ${#missing[@]} -eq 0 ] && [ ${#missing_servers[@]} -eq 0 ] && [ ${#missing_debs[@]} -eq 0 ] \
  && [ "$have_user" = yes ] && { install_browser_packages; exit 0; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ${#missing_servers[@]} -gt 0 ]; then
  echo "Installing (no service started): ${missing_servers[*]}"
  # invoke-rc.d and deb-systemd-invoke ask policy-rc.d; 101 forbids every start.
  own_policy=no
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee /usr/sbin/policy-rc.d >/dev/null
    "${sudo_cmd[@]}" chmod 755 /usr/sbin/policy-rc.d
    own_policy=yes
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing_servers[@]}" >/dev/null
  [ "$own_policy" = yes ] && "${sudo_cmd[@]}" rm -f /usr/sbin/policy-rc.d
  # Nor started at the next boot: only the tests run these servers.
  if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    for p in "${missing_servers[@]}"; do
      case "$p" in
        openssh-server) "${sudo_cmd[@]}" systemctl disable --now ssh.service ssh.socket >/dev/null 2>&1 || true ;;
        proftpd-basic) "${sudo_cmd[@]}" systemctl disable --now proftpd.service >/dev/null 2>&1 || true ;;
      esac
    done
  fi
fi

if [ ${#missing_debs[@]} -gt 0 ]; then
  echo "Downloading (not installed): ${missing_debs[*]}"
  "${sudo_cmd[@]}" mkdir -p "$server_debs"
  (cd "$server_debs" && "${sudo_cmd[@]}" apt-get download -qq "${missing_debs[@]}" 2>/dev/null)
fi

if [ "$have_user" = no ]; then
  echo "Making the test account $test_user"
  getent passwd "$test_user" >/dev/null \
    || "${sudo_cmd[@]}" useradd --system --no-create-home --home-dir / --shell /usr/sbin/nologin "$test_user"
  "${sudo_cmd[@]}" mkdir -p "$(dirname "$test_password_file")"
  "${sudo_cmd[@]}" chmod 700 "$(dirname "$test_password_file")"
  password="Pw-$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')"
  printf '%s\n' "$password" | "${sudo_cmd[@]}" tee "$test_password_file" >/dev/null
  "${sudo_cmd[@]}" chmod 600 "$test_password_file"
  printf '%s:%s\n' "$test_user" "$password" | "${sudo_cmd[@]}" chpasswd
fi

install_browser_packages
