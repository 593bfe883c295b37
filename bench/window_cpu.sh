#!/usr/bin/env bash
# The desktop program's two windows beside another build's, in one run: at "Предельная" the
# window's tick rate against the headless tick (96 creatures), and at 64 ticks a second the
# processor time of both windows (a share of one core) with the observation window open at its
# size on a 1280 x 1024 screen. The two builds' benchmarks run in turns, ROUNDS times each; the
# table gives the medians. OTHER_BUILD is a build tree of another checkout with this file's
# bench/window_bench.cpp in it (the benchmark of the processor time is new).
#
# Usage: bench/window_cpu.sh [BUILD_DIR] [OTHER_BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
other=${2:-}
rounds=${3:-3}
filter='BM_HeadlessTick/96|BM_WindowFullPace/96|BM_WindowsCpuAt64/96'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a build's window bench: "headless window cpu_share ticks_per_s" on one line.
measure() {
  QT_QPA_PLATFORM=offscreen "$1/bin/tirhan_window_bench" --benchmark_filter="$filter" \
    2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | awk '
      /^BM_WindowsCpuAt64/ { cpu = $(NF - 1); tps = $NF }
      /^ +96 +[0-9]+ +[0-9]+ +[0-9.]+%/ { headless = $2; window = $3 }
      END { print headless, window, cpu, tps }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for round in $(seq "$rounds"); do
  measure "$build" >>"$work/this"
  [ -n "$other" ] && measure "$other" >>"$work/other"
done

row() {
  local file=$1 name=$2 headless window cpu tps
  headless=$(awk '{ print $1 }' "$file" | median)
  window=$(awk '{ print $2 }' "$file" | median)
  cpu=$(awk '{ print $3 }' "$file" | median)
  tps=$(awk '{ print $4 }' "$file" | median)
  awk -v n="$name" -v h="$headless" -v w="$window" -v c="$cpu" -v t="$tps" 'BEGIN {
    printf "%-8s %14.0f %14.0f %7.1f%% %14.1f%% %10.1f\n", n, h, w, 100 * w / h, 100 * c, t }'
}
printf "%-8s %14s %14s %8s %15s %10s\n" build "headless t/s" "window t/s" share "cpu at 64 t/s" "ticks/s"
row "$work/this" this
[ -n "$other" ] && row "$work/other" other
echo "(96 creatures; window: \"Предельная\" with the observation window open and a creature"
echo " selected; share: against the headless tick; cpu: processor time of the program at"
echo " 64 ticks a second as a share of one core; medians of $rounds rounds, the builds in turns)"
