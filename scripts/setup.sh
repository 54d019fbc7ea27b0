#!/usr/bin/env bash
# Installs every Debian package the console needs to build, run and test.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-qpa-plugins
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libsqlite3-dev libxlsxwriter-dev libminizip-dev libsodium-dev libxml2-dev
  libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth
  python3 python3-openpyxl
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
