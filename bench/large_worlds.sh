#!/usr/bin/env bash
# Peak memory and wall time of `tirhan-sim run --ticks 1` on three generated large planets:
# 65535 creatures; 65534 creatures of which one divides in the tick; 8000 creatures that all
# starve in the tick. Each figure is the median of RUNS runs, measured with /usr/bin/time -v.
# Given a second tirhan-sim (another build, say of an older commit), it is measured in the same
# run, row by row, for a side-by-side table.
#
#   bash bench/large_worlds.sh [BUILD_DIR] [REFERENCE_TIRHAN_SIM] [RUNS]
#
# BUILD_DIR defaults to build/ (it needs tirhan-sim, tirhan_bench_planets and tirhan_bench).
# Afterwards the tick of the 8000 starving creatures is timed alone by tirhan_bench, beside the
# same tick with every removal closed up at once (the plain form).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reference=${2:-}
runs=${3:-3}
sim="$build/bin/tirhan-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/tirhan_bench_planets" "$work"

# One run: prints "peak-MiB seconds".
measure_once() {
    local program=$1 planet=$2
    /usr/bin/time -v "$program" run "$planet" --ticks 1 --out "$work/out.yelt" \
        >/dev/null 2>"$work/time.txt"
    awk -F': ' '
        /Maximum resident set size/ { peak = $2 / 1024 }
        /Elapsed \(wall clock\)/ {
            n = split($2, part, ":"); seconds = 0
            for (k = 1; k <= n; ++k) seconds = seconds * 60 + part[k]
        }
        END { printf "%.1f %.2f\n", peak, seconds }' "$work/time.txt"
}

# The medians of peak memory and of time over the runs.
measure() {
    local program=$1 planet=$2
    for ((k = 0; k < runs; ++k)); do
        measure_once "$program" "$planet"
    done | awk '
        { peak[NR] = $1; time[NR] = $2 }
        function median(v, n,    i, j, t) {
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        END { printf "%10.1f MiB %8.2f s", median(peak, NR), median(time, NR) }'
}

printf '%-22s %24s' "planet, 1 tick" "this build"
[ -n "$reference" ] && printf ' %24s' "reference"
printf '\n'
for planet in spread-65535 division-65534 starving-8000; do
    printf '%-22s %24s' "$planet" "$(measure "$sim" "$work/$planet.yelt")"
    [ -n "$reference" ] && printf ' %24s' "$(measure "$reference" "$work/$planet.yelt")"
    printf '\n'
done

echo
echo "The tick of the 8000 starving creatures alone (this build; EachAtOnce: the plain removals):"
"$build/bin/tirhan_bench" --benchmark_filter='BM_StarvingTick' 2>/dev/null | grep StarvingTick
