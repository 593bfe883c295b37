#!/usr/bin/env bash
# Wall time of the example lab (examples/labs/selection.ini: five conditions, twelve replicates)
# on every core, beside two references measured in the same run: the same 60 runs as five plain
# sweeps (no colour tables, no lab rows: the lab's own cost is the difference), and the lab's
# first run of its strongest condition alone on one core (a run's length). Then labs of 5, 10
# and 15 runs on as many cores, each beside the same runs as separate processes at once and
# beside its longest run alone (below).
#
#   bash bench/lab.sh [BUILD_DIR] [TICKS] [JOBS]
#
# Defaults: this tree's build/, 600000 ticks (as the plan), every core. Figures by
# /usr/bin/time -v; the folders go to /dev/shm when there is one. TIRHAN_LAB_BENCH_RUNS="5 10 15"
# chooses the labs of K runs (multiples of 5, at most the cores); TIRHAN_LAB_BENCH_EXAMPLE=0
# leaves out the example lab and its references (the first part).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
ticks=${2:-600000}
jobs=${3:-$(nproc)}
sim=$build/bin/tirhan-sim
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/tirhan-lab-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

sed "s/^ticks = .*/ticks = $ticks/" "$root/examples/labs/selection.ini" >"$work/plan.ini"

seconds() {
    awk '/Elapsed \(wall clock\)/ { n = split($8, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$1"
}

example() {
    /usr/bin/time -v "$sim" lab "$work/plan.ini" --out "$work/lab" --jobs "$jobs" >/dev/null 2>"$work/lab.time"
    lab=$(seconds "$work/lab.time")

    counts=$(sed -n 's/^counts = //p' "$work/plan.ini")
    common=(--counts "$counts" --ticks "$ticks" --until extinct --csv-every 1000 --replicates 12
        --seed 1 --jobs "$jobs" --set curve-break=23)
    start=$(date +%s.%N)
    i=0
    for curve in "40 40 40 1" "1 20 80 1" "10 30 60 1" "30 40 50 1" "40 40 40 0"; do
        read -r left peak right feed <<<"$curve"
        "$sim" sweep "${common[@]}" --set curve-left="$left" --set curve-peak="$peak" \
            --set curve-right="$right" --set monsters-feed="$feed" --out "$work/plain$i" >/dev/null
        i=$((i + 1))
    done
    plain=$(echo "$(date +%s.%N) - $start" | bc)
    # The same runs give the same tables.
    for i in 0 1 2 3 4; do
        for r in $(seq 0 11); do
            cmp -s "$work/plain$i/run-$(printf %02d "$r").csv" \
                "$work/lab/run-$(printf %02d $((i * 12 + r))).csv" ||
                { echo "run $((i * 12 + r)) differs from plain sweep $i replicate $r" >&2; exit 1; }
        done
    done

    sed -e 's/^replicates = .*/replicates = 1/' -e '/^\[condition ровная\]/,/^\[condition сильный\]/{/^\[condition ровная\]/d}' \
        -e '/^\[condition средний\]/,$d' "$work/plan.ini" >"$work/one.ini"
    /usr/bin/time -v "$sim" lab "$work/one.ini" --out "$work/one" --jobs 1 >/dev/null 2>"$work/one.time"
    one=$(seconds "$work/one.time")

    echo "example lab, $ticks ticks, 60 runs, --jobs $jobs (wall seconds)"
    printf '%-40s %8.1f\n' "lab (plan file, one command)" "$lab"
    printf '%-40s %8.1f\n' "the same runs as five plain sweeps" "$plain"
    printf '%-40s %8.1f\n' "one run alone (strong curve, seed 1)" "$one"
}
echo "$(uptime)"
[ "${TIRHAN_LAB_BENCH_EXAMPLE:-1}" = 0 ] || example

# Labs of K runs (K / 5 replicates of each condition) on K cores (taskset 0..K-1), each beside
# two references measured right after it on the same cores: the same K runs as K processes at
# once (shard k/K with one job each: the same work without the lab's one process, its threads
# and its tables), and each of them alone, one after another (the longest is the lab's floor).
# Where the lab's ratio to its longest run is the separate processes' ratio, what it loses is
# the machine's (other processes on the cores, shared caches), not the lab's code.
echo "labs of K runs on K cores beside the same runs as K processes at once and each alone (wall seconds)"
printf '%-4s %8s %10s %10s %8s %10s  %s\n' K lab separate longest ratio "sep.ratio" "load (1 min) before, after"
for k in ${TIRHAN_LAB_BENCH_RUNS:-5 10 15}; do
    [ "$k" -le "$(nproc)" ] || continue
    cores=0-$((k - 1))
    sed -e "s/^replicates = .*/replicates = $((k / 5))/" "$work/plan.ini" >"$work/k$k.ini"
    before=$(cut -d' ' -f1 /proc/loadavg)
    /usr/bin/time -v taskset -c "$cores" "$sim" lab "$work/k$k.ini" --out "$work/k$k" --jobs "$k" \
        >/dev/null 2>"$work/k$k.time"
    labk=$(seconds "$work/k$k.time")
    start=$(date +%s.%N)
    for i in $(seq 0 $((k - 1))); do
        taskset -c "$cores" "$sim" lab "$work/k$k.ini" --out "$work/k$k-sep$i" --shard "$i/$k" \
            --jobs 1 >/dev/null &
    done
    wait
    separate=$(echo "$(date +%s.%N) - $start" | bc)
    longest=0
    for i in $(seq 0 $((k - 1))); do
        /usr/bin/time -v taskset -c "$cores" "$sim" lab "$work/k$k.ini" --out "$work/k$k-alone$i" \
            --shard "$i/$k" --jobs 1 >/dev/null 2>"$work/alone.time"
        longest=$(seconds "$work/alone.time" | awk -v l="$longest" '{ print ($1 > l ? $1 : l) }')
    done
    after=$(cut -d' ' -f1 /proc/loadavg)
    printf '%-4s %8.2f %10.2f %10.2f %8.2f %10.2f  %s, %s\n' "$k" "$labk" "$separate" "$longest" \
        "$(echo "$labk / $longest" | bc -l)" "$(echo "$separate / $longest" | bc -l)" "$before" "$after"
    rm -rf "$work"/k"$k"*
done
echo "$(uptime)"
