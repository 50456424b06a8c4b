#!/usr/bin/env bash
# Installs dependencies, builds the show and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"

cd "$root/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Nothing to show a window on: draw the show headless into a storyboard instead.
  echo "play: no display; drawing a storyboard of the show (a few minutes)..."
  ./lyngsprett-capture --storyboard storyboard.png --size 320x180 --every 8
  echo "play: the storyboard is $root/build/storyboard.png"
  exit 0
fi
exec ./lyngsprett
