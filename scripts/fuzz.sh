#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang and runs each for a bounded
# time. Usage: fuzz.sh [SECONDS_PER_TARGET [BUILD_DIR]]  (default 25 s, build-fuzz/)
# Each target starts from its seeds and from the minimised corpus kept in the repository
# (what longer runs reached), copied into the working corpus BUILD_DIR/corpus, so the run
# never writes into the checkout and later runs continue from what it found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-25}
dir=${2:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYN_FUZZ=ON >/dev/null
cmake --build "$dir" -j"$(nproc)"
rm -rf "$dir/seeds"
"$dir/make_fuzz_seeds" "$dir/seeds"
cp -r "$root/anim/fuzz/seeds" "$dir/seeds/lws"

run() {
  local target=$1 seeds=$2 kept=$3; shift 3
  mkdir -p "$dir/corpus/$seeds" "$dir/findings"
  cp "$kept"/* "$dir/corpus/$seeds/"
  # Findings (crash-*, timeout-*, oom-*) land in findings/ and fail the run.
  "$dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$@" "$dir/corpus/$seeds" "$dir/seeds/$seeds" >"$dir/$target.log" 2>&1
}

# Waits for the targets running in the background, prints their logs, fails if one did.
finish() {
  local failed=0 pid target
  for pid in $(jobs -p); do wait "$pid" || failed=1; done
  for target in "$@"; do cat "$dir/$target.log"; done
  return $failed
}

# Two targets at a time, one per processor.
echo "fuzz: each target for ${seconds}s, two at a time"
run fuzz_raw_mesh rmsh "$root/assets/fuzz/corpus/rmsh" &
run fuzz_dds dds "$root/assets/fuzz/corpus/dds" &
finish fuzz_raw_mesh fuzz_dds
run fuzz_includes include "$root/assets/fuzz/corpus/include" -dict="$dir/seeds/include.dict" &
run fuzz_lightwave_scene lws "$root/anim/fuzz/corpus/lws" -dict="$root/anim/fuzz/lws.dict" &
finish fuzz_includes fuzz_lightwave_scene
