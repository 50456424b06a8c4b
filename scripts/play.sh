#!/usr/bin/env bash
# Installs dependencies, builds the show and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display is available to show the demo on" >&2
  exit 1
fi
cd "$root/build" && exec ./lyngsprett
