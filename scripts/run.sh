#!/usr/bin/env bash
# Builds the program and starts it. Arguments go to the program (for instance a planet file, or
# --ticks-per-second N). Without a display the program says how to run it under a virtual
# display or headless with tirhan-sim.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
bash "$root/scripts/build.sh" "$dir"
exec "$dir/bin/tirhan" "$@"
