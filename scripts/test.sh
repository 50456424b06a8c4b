#!/usr/bin/env bash
# Installs dependencies, then builds and runs the whole test suite twice:
# once as released, once under AddressSanitizer and UBSan; then a short fuzzing run of
# the file readers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

run_suite() {
  local dir=$1; shift
  bash "$root/scripts/build.sh" "$dir" "$@"
  ctest --test-dir "$dir" --output-on-failure -j2
}

run_suite "$root/build"
run_suite "$root/build-asan" -DLYN_SANITIZE=ON

bash "$root/scripts/fuzz.sh" 25
