#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize: the same in a separate tree built with
# AddressSanitizer and UndefinedBehaviorSanitizer (benchmarks left out). Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON -DTIRHAN_SANITIZE=ON -DTIRHAN_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON
fi
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
