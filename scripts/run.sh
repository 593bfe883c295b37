#!/usr/bin/env bash
# Builds the program and runs a new default world headless for a while, then tells what happened.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
bash "$root/scripts/build.sh" "$dir"
sim="$dir/bin/tirhan-sim"
out="$dir/planets"
mkdir -p "$out"
"$sim" new --out "$out/start.yelt"
"$sim" run "$out/start.yelt" --ticks "${TICKS:-20000}" --out "$out/later.yelt"
"$sim" render "$out/later.yelt" --out "$out/later.bmp" --underwater --danger-line
echo "Planet files: $out/start.yelt (new world), $out/later.yelt (after the run)"
echo "The scene after the run: $out/later.bmp"
