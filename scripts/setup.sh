#!/usr/bin/env bash
# Installs what the build and the tests need, only when something is missing (Debian 12).
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config g++ clang
  qtbase5-dev libqwt-qt5-dev libqwtmathml-qt5-dev libftdi1-dev
  xvfb xauth desktop-file-utils openbox libxcb1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-neo python3-stfio python3-numpy python3-scipy)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
