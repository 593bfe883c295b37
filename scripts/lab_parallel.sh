#!/usr/bin/env bash
# Runs a lab's shards at once through GNU parallel and merges them into one folder: the bytes one
# `tirhan-sim lab PLAN --out OUT` writes (manifest.txt differs only in its command, started and
# cores lines). The shards' folders lie beside OUT while they run and are removed after the merge
# or a failure; OUT is written only when every shard finished.
#
# Usage: lab_parallel.sh PLAN OUT [SHARDS]
#   SHARDS  how many shards, run at once (default: every core); each shard gets an equal part of
#           the cores as its --jobs.
#   TIRHAN_SIM  the program (default: build/bin/tirhan-sim of this checkout, else tirhan-sim).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: lab_parallel.sh PLAN OUT [SHARDS]" >&2
  exit 2
fi
plan=$1 out=${2%/}
cores=$(nproc)
shards=${3:-$cores}
if ! [[ $shards =~ ^[1-9][0-9]*$ ]]; then
  echo "lab_parallel.sh: SHARDS must be a whole number from 1, not '$shards'" >&2
  exit 2
fi
sim=${TIRHAN_SIM:-}
if [ -z "$sim" ]; then
  sim=$root/build/bin/tirhan-sim
  [ -x "$sim" ] || sim=tirhan-sim
fi
command -v parallel >/dev/null || {
  echo "lab_parallel.sh: GNU parallel is missing (bash scripts/deps.sh installs it)" >&2
  exit 2
}
[ -f "$plan" ] || { echo "lab_parallel.sh: no plan file '$plan'" >&2; exit 2; }
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
  echo "lab_parallel.sh: '$out' is not empty" >&2
  exit 2
fi
jobs=$((cores / shards))
[ "$jobs" -ge 1 ] || jobs=1

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$out.shards.XXXXXX")
trap 'rm -rf "$work"' EXIT

# -q keeps every word one argument (paths with spaces); the first failing shard stops the rest.
parallel --will-cite -q --halt now,fail=1 -j "$shards" \
  "$sim" lab "$plan" --out "$work/shard-{}" --jobs "$jobs" --shard "{}/$shards" \
  ::: $(seq 0 $((shards - 1)))
folders=()
for ((k = 0; k < shards; k++)); do folders+=("$work/shard-$k"); done
"$sim" merge "${folders[@]}" --out "$out"
