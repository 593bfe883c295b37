#!/usr/bin/env bash
# The real program on a virtual X display (xvfb-run): a planet file is opened from the command
# line, the window is grabbed twice and checked. Screenshots are left in the work folder.
set -euo pipefail
program=$1 sim=$2 probe=$3 work=$4
rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM
"$sim" new --out "$work/planet.yelt" --seed 11 >/dev/null
"$sim" run "$work/planet.yelt" --ticks 10 --out "$work/planet.yelt" --seed 11 >/dev/null
# Show the bottom too, so that the whole scene is on screen (line 19 of the file).
sed -i '19s/.*/1\r/' "$work/planet.yelt"
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$probe" "$program" "$work/planet.yelt" "$work"
