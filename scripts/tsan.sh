#!/usr/bin/env bash
# The code that shares work between threads, built with ThreadSanitizer in build-tsan/, and its
# tests: the collision pass and its bounces, the work pool and the thread policy, the sweep. Only
# those targets are built. Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-tsan"
bash "$root/scripts/deps.sh"
options="-DTIRHAN_WERROR=ON -DTIRHAN_SANITIZE_THREAD=ON -DTIRHAN_BENCHMARKS=OFF"
stamp="$dir/.configured-with"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$options" ]; then
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$dir" -G Ninja $options
  printf '%s' "$options" >"$stamp"
fi
cmake --build "$dir" --target tirhan_core_tests tirhan_runner_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# The worlds of 65535 creatures take many minutes under the sanitizer; those of 10000 share their
# work out as well.
threaded='*Collision*:*Bounces*:*WorkPool*:*ThreadPolicy*:-*65535*'
"$dir/bin/tirhan_core_tests" --gtest_filter="$threaded"
# On two cores, where fewer threads share the work.
taskset -c 0,1 "$dir/bin/tirhan_core_tests" --gtest_filter='*Bounces*:*WorkPool*:*ThreadPolicy*'
"$dir/bin/tirhan_runner_tests" --gtest_filter='*Sweep*'
