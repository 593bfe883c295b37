#!/usr/bin/env bash
# Peak memory and wall time of `tirhan-sim run --ticks 1` on three generated large planets:
# 65535 creatures; 65534 creatures of which one divides in the tick; 8000 creatures that all
# starve in the tick; then the size, writing and loading of the experiment file (`--exact`) of
# the first after its tick. Each figure is the median of RUNS runs, measured with /usr/bin/time -v.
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

# One run of PROGRAM ARGS...: prints "peak-MiB seconds".
measure_once() {
    /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt"
    awk -F': ' '
        /Maximum resident set size/ { peak = $2 / 1024 }
        /Elapsed \(wall clock\)/ {
            n = split($2, part, ":"); seconds = 0
            for (k = 1; k <= n; ++k) seconds = seconds * 60 + part[k]
        }
        END { printf "%.1f %.2f\n", peak, seconds }' "$work/time.txt"
}

# The medians of peak memory and of time over the runs of PROGRAM ARGS...
measure() {
    for ((k = 0; k < runs; ++k)); do
        measure_once "$@"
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
    tick=(run "$work/$planet.yelt" --ticks 1 --out "$work/out.yelt")
    printf '%-22s %24s' "$planet" "$(measure "$sim" "${tick[@]}")"
    [ -n "$reference" ] && printf ' %24s' "$(measure "$reference" "${tick[@]}")"
    printf '\n'
done

# The experiment file of the crowd after its tick (some 32 million touching pairs): written by
# `run --ticks 1 --exact` (the tick included: the plain run above), loaded by `run --ticks 0` (a
# plain planet written out included). Each program loads its own file; this build also loads the
# reference's, in the form the reference writes.
echo
echo "The experiment file of spread-65535 after one tick:"
printf '%-22s %24s' "" "this build"
[ -n "$reference" ] && printf ' %24s' "reference"
printf '\n'
experiment() {
    local program=$1 file=$2
    measure "$program" run "$work/spread-65535.yelt" --ticks 1 --out "$file" --exact
}
load() {
    local program=$1 file=$2
    measure "$program" run "$file" --ticks 0 --out "$work/out.yelt"
}
size() {
    awk -v bytes="$(stat -c %s "$1")" 'BEGIN { printf "%10.1f MiB %10s", bytes / 1048576, "" }'
}
printf '%-22s %24s' "write, 1 tick --exact" "$(experiment "$sim" "$work/exact.yelt")"
[ -n "$reference" ] && printf ' %24s' "$(experiment "$reference" "$work/exact-reference.yelt")"
printf '\n%-22s %24s' "file size" "$(size "$work/exact.yelt")"
[ -n "$reference" ] && printf ' %24s' "$(size "$work/exact-reference.yelt")"
printf '\n%-22s %24s' "load, --ticks 0" "$(load "$sim" "$work/exact.yelt")"
[ -n "$reference" ] && printf ' %24s' "$(load "$reference" "$work/exact-reference.yelt")"
printf '\n'
if [ -n "$reference" ]; then
    printf '%-22s %24s\n' "load reference's file" "$(load "$sim" "$work/exact-reference.yelt")"
fi

echo
echo "The tick of the 8000 starving creatures alone (this build; EachAtOnce: the plain removals):"
"$build/bin/tirhan_bench" --benchmark_filter='BM_StarvingTick' 2>/dev/null | grep StarvingTick
