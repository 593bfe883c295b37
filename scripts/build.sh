#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh DIR [cmake options...]
# The tree is configured again whenever its options differ from the ones it was configured with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
bash "$root/scripts/deps.sh"
stamp="$dir/.configured-with"
wanted="$*"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  printf '%s' "$wanted" >"$stamp"
fi
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the jobs (several trees built at once on one machine).
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  cmake --build "$dir"
else
  cmake --build "$dir" --parallel
fi
