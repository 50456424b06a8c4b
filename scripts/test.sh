#!/usr/bin/env bash
# Installs dependencies, then builds and runs the whole test suite twice:
# once as released, once under AddressSanitizer and UBSan; then a short fuzzing run of
# the file readers. The sanitizer tree takes the generated data from the plain tree
# instead of generating it again with instrumented generators (the plain suite tests
# those).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

run_suite() {
  local dir=$1; shift
  bash "$root/scripts/build.sh" "$dir" "$@"
  ctest --test-dir "$dir" --output-on-failure -j2
}

run_suite "$root/build"
run_suite "$root/build-asan" -DLYN_SANITIZE=ON -DLYN_GENERATED_FROM="$root/build"

bash "$root/scripts/fuzz.sh" 25
