#!/usr/bin/env bash
# Two figures of the runner, each measured side by side with its reference in the same run:
#
#  1. A sweep of as many runs as there are cores (the default --jobs) against those runs alone:
#     one of them (run 0) on its own, each of them on its own (its shard; the sweep cannot end
#     before the longest), and all of them one after another with --jobs 1 (their mean). The
#     sweep should take at most 1.3 times one run alone.
#  2. `run --csv --every 1` against the same run without a table on the default planet of 96
#     creatures. The table should cost at most 20 % of the headless tick rate.
#
#   bash bench/sweep.sh [BUILD_DIR] [TICKS_SWEEP] [TICKS_CSV] [REPEATS]
#
# Every figure is the median of REPEATS (default 5) alternating runs, in wall-clock seconds and in
# CPU seconds (user + system; a machine shared with other work moves the wall clock more). The
# files go to a folder in /dev/shm when there is one, so that the durable saves' flushes to the
# disk do not count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
ticks_sweep=${2:-100000}
ticks_csv=${3:-200000}
repeats=${4:-5}
sim="$build/bin/tirhan-sim"
cores=$(nproc)
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/tirhan-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a command; prints "wall cpu" in seconds.
timed() {
    /usr/bin/time -f '%e %U %S' -o "$work/time.txt" "$@" >/dev/null
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$work/time.txt"
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Column $2 (1: wall, 2: cpu) of the samples file $1, its median.
column_median() {
    awk -v c="$2" '{ print $c }' "$1" | median
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

echo "tirhan-sim: $sim"
echo "cores: $cores, repeats: $repeats, files in $work"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine takes cores from the sweep)"
echo

# --- 1. A sweep of one run per core ------------------------------------------------------------
sweep() {  # RUNS JOBS
    rm -rf "$work/sweep"
    timed "$sim" sweep --ticks "$ticks_sweep" --replicates "$1" --jobs "$2" --seed 1 \
        --out "$work/sweep"
}
: >"$work/alone" && : >"$work/parallel" && : >"$work/serial"
for ((k = 0; k < repeats; ++k)); do
    sweep 1 1 >>"$work/alone"
    sweep "$cores" "$cores" >>"$work/parallel"
done
sweep "$cores" 1 >"$work/serial"  # once: it takes as long as all the runs together
# Each run alone (its shard of the same sweep): the sweep cannot end before its longest run.
: >"$work/each"
for ((k = 0; k < cores; ++k)); do
    rm -rf "$work/sweep"
    timed "$sim" sweep --ticks "$ticks_sweep" --replicates "$cores" --jobs 1 --seed 1 \
        --shard "$k/$cores" --out "$work/sweep" >>"$work/each"
done
longest_wall=$(awk '$1 > m { m = $1 } END { printf "%.3f", m }' "$work/each")
alone_wall=$(column_median "$work/alone" 1)
alone_cpu=$(column_median "$work/alone" 2)
parallel_wall=$(column_median "$work/parallel" 1)
parallel_cpu=$(column_median "$work/parallel" 2)
serial_wall=$(column_median "$work/serial" 1)
serial_cpu=$(column_median "$work/serial" 2)
mean_wall=$(awk -v s="$serial_wall" -v n="$cores" 'BEGIN { printf "%.3f", s / n }')
echo "1. sweep of $cores runs of $ticks_sweep ticks (96 creatures each, seeds 1..$cores)"
printf '   %-44s %8s s wall %8s s cpu\n' "run 0 alone (reference)" "$alone_wall" "$alone_cpu"
printf '   %-44s %8s s wall %8s s cpu\n' "the $cores runs one after another, --jobs 1" "$serial_wall" "$serial_cpu"
printf '   %-44s %8s s wall %8s s cpu\n' "the sweep, --jobs $cores" "$parallel_wall" "$parallel_cpu"
echo "   sweep / run 0 alone: $(ratio "$parallel_wall" "$alone_wall") (at most 1.30)"
echo "   sweep / mean run alone ($mean_wall s): $(ratio "$parallel_wall" "$mean_wall")"
echo "   sweep / longest run alone ($longest_wall s): $(ratio "$parallel_wall" "$longest_wall") (at most 1.30)"
echo "   cpu of the sweep / cpu of the runs one after another: $(ratio "$parallel_cpu" "$serial_cpu") (1.00: running them at once adds no work)"
echo "   load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# --- 2. The table every tick ------------------------------------------------------------------
"$sim" new --out "$work/start.yelt" --seed 1 >/dev/null
: >"$work/plain" && : >"$work/table"
for ((k = 0; k < repeats; ++k)); do
    timed "$sim" run "$work/start.yelt" --ticks "$ticks_csv" --out "$work/end.yelt" >>"$work/plain"
    timed "$sim" run "$work/start.yelt" --ticks "$ticks_csv" --out "$work/end.yelt" \
        --csv "$work/table.csv" --every 1 >>"$work/table"
done
plain_wall=$(column_median "$work/plain" 1)
plain_cpu=$(column_median "$work/plain" 2)
table_wall=$(column_median "$work/table" 1)
table_cpu=$(column_median "$work/table" 2)
rate() {
    awk -v t="$ticks_csv" -v s="$1" 'BEGIN { printf "%.0f", t / s }'
}
cost() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f %%", (a / b - 1) * 100 }'
}
echo "2. run of $ticks_csv ticks from the default planet (96 creatures), table $(du -h "$work/table.csv" | cut -f1)"
printf '   %-30s %8s s wall %8s s cpu  %9s ticks/s (cpu)\n' "without a table (reference)" \
    "$plain_wall" "$plain_cpu" "$(rate "$plain_cpu")"
printf '   %-30s %8s s wall %8s s cpu  %9s ticks/s (cpu)\n' "--csv --every 1" "$table_wall" \
    "$table_cpu" "$(rate "$table_cpu")"
echo "   cost of the table: $(cost "$table_wall" "$plain_wall") wall, $(cost "$table_cpu" "$plain_cpu") cpu (at most +20 %)"
