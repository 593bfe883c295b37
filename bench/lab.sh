#!/usr/bin/env bash
# Wall time of the example lab (examples/labs/selection.ini: five conditions, twelve replicates)
# on every core, beside two references measured in the same run: the same 60 runs as five plain
# sweeps (no colour tables, no lab rows: the lab's own cost is the difference), and the lab's
# first run of its strongest condition alone on one core (a run's length). Then a lab of 15 runs
# (three replicates of each condition) on 15 cores beside the longest of its runs alone (each
# run alone is one shard of 15 with one job).
#
#   bash bench/lab.sh [BUILD_DIR] [TICKS] [JOBS]
#
# Defaults: this tree's build/, 600000 ticks (as the plan), every core. Figures by
# /usr/bin/time -v; the folders go to /dev/shm when there is one.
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

sed -e 's/^replicates = .*/replicates = 3/' "$work/plan.ini" >"$work/fifteen.ini"
/usr/bin/time -v "$sim" lab "$work/fifteen.ini" --out "$work/fifteen" --jobs 15 >/dev/null \
    2>"$work/fifteen.time"
fifteen=$(seconds "$work/fifteen.time")
longest=0
for k in $(seq 0 14); do
    /usr/bin/time -v "$sim" lab "$work/fifteen.ini" --out "$work/alone$k" --shard "$k/15" \
        --jobs 1 >/dev/null 2>"$work/alone.time"
    longest=$(seconds "$work/alone.time" | awk -v l="$longest" '{ print ($1 > l ? $1 : l) }')
done

echo "example lab, $ticks ticks, 60 runs, --jobs $jobs (wall seconds)"
printf '%-40s %8.1f\n' "lab (plan file, one command)" "$lab"
printf '%-40s %8.1f\n' "the same runs as five plain sweeps" "$plain"
printf '%-40s %8.1f\n' "one run alone (strong curve, seed 1)" "$one"
echo "lab of 15 runs, --jobs 15, against its longest run alone (wall seconds)"
printf '%-40s %8.1f\n' "lab of 15 runs" "$fifteen"
printf '%-40s %8.1f\n' "its longest run alone" "$longest"
printf '%-40s %8.2f\n' "ratio" "$(echo "$fifteen / $longest" | bc -l)"
