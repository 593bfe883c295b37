#!/usr/bin/env bash
# Peak memory and time of a sweep of many short runs (each run seeds the default 96 creatures and
# writes its row), beside another build's tirhan-sim measured in the same run when given:
#
#   bash bench/sweep_memory.sh [BUILD_DIR] [OTHER_TIRHAN_SIM] [RUNS] [TICKS]
#
# Defaults: this tree's build/, no other program, 1000000 runs of 0 ticks. The folders go to
# /dev/shm when there is one, so that the disk does not count. Figures by /usr/bin/time -v.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
other=${2:-}
runs=${3:-1000000}
ticks=${4:-0}
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/tirhan-sweep-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

measure() {
    local label=$1 program=$2
    rm -rf "$work/out"
    if /usr/bin/time -v "$program" sweep --replicates "$runs" --ticks "$ticks" --out "$work/out" \
        >/dev/null 2>"$work/time.txt"; then
        status=ok
    else
        status="exit $?"
    fi
    awk -v label="$label" -v status="$status" '
        /Maximum resident set size/ { peak = $6 / 1024 }
        /Elapsed \(wall clock\)/ { n = split($8, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
        END { printf "%-12s %10.1f MiB %9.1f s  %s\n", label, peak, s, status }' "$work/time.txt"
}

echo "sweep --replicates $runs --ticks $ticks: peak resident memory and wall time"
measure "this" "$build/bin/tirhan-sim"
if [ -n "$other" ]; then
    measure "other" "$other"
fi
