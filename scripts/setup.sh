#!/usr/bin/env bash
# Installs what building and testing Tintra needs on Debian 12, skipping what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6svg6 fonts-arphic-uming
  clang libclang-rt-14-dev
  chromium libparse-bbcode-perl
  xvfb xauth xclip xdotool openbox qt6-translations-l10n
  dpkg-dev appstream desktop-file-utils lintian man-db libglib2.0-dev bash-completion
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# Node.js for the reader checks (headless Chromium through puppeteer-core, a BBCode renderer);
# Debian's own is enough where none is installed.
if ! command -v npm >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    nodejs npm
fi
readers=$(cd "$(dirname "$0")/../tests/readers" && pwd)
if [ ! -d "$readers/node_modules/puppeteer-core" ] || [ ! -d "$readers/node_modules/@bbob/html" ]; then
  (cd "$readers" && npm ci --no-audit --no-fund --loglevel=error)
fi
