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
cmake --build "$dir" --parallel
