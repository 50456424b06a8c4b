#!/usr/bin/env bash
# Installs every Debian package the build, the show and the tests need.
# Safe to run again: apt-get is only consulted when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git dpkg-dev file
  clang libclang-rt-14-dev
  libsdl2-dev libasound2-dev libglew-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpg123-dev libmp3lame-dev
  libpng-dev libjpeg-dev libfreetype-dev
  libgtk-3-dev fonts-dancingscript fonts-blankenburg libsquish-dev
  xvfb xauth fonts-dejavu-core ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run this script as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
