#!/usr/bin/env bash
# scripts/lab_parallel.sh: a lab's shards run through GNU parallel and merged give the folder one
# local run writes (checked by scripts/lab_same.sh, which is itself checked to see a changed byte),
# for shards that split the runs unevenly, one shard, more shards than runs, and a folder whose
# path has a space; and it refuses a bad plan, a full folder and a bad shard count, leaving
# nothing behind.
#
# Usage: lab_parallel_test.sh TIRHAN_SIM SCRIPTS_DIR WORK
set -uo pipefail
export TIRHAN_SIM=$1
scripts=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
refused() { ! "$@" >/dev/null 2>&1; }

# Two conditions times three replicates, short.
cat >lab.ini <<'PLAN'
name = Короткий опыт
ticks = 2000
until = extinct
every = 500
replicates = 3
seed = 7
counts = 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,4,4,4,4,4,4,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
contrast-at = 1000

[set]
curve-left = 40
curve-peak = 40
curve-right = 40

[condition ровная]

[condition за синих]
curve-left = 1
curve-peak = 20
curve-right = 80
PLAN

"$TIRHAN_SIM" lab lab.ini --out local >/dev/null || { echo "FAILED: the local run"; exit 1; }
check "the local run wrote six runs' tables" test -f local/run-5.csv -a -f local/contrasts.csv

for shards in 4 1 8; do
  check "$shards shards: the script succeeds" \
    bash "$scripts/lab_parallel.sh" lab.ini "shards $shards/lab" "$shards"
  check "$shards shards: the same folder as the local run" \
    bash "$scripts/lab_same.sh" local "shards $shards/lab"
  check "$shards shards: no shard folder left" \
    test "$(ls "shards $shards")" = lab
done
check "the merged manifest names the whole lab" grep -qx 'shard = 0/1' "shards 4/lab/manifest.txt"

# The comparison sees one changed byte, a missing file and a changed kept manifest line.
cp -r local changed
sed -i '2s/./X/' changed/summary.csv
check "lab_same.sh sees a changed table" refused bash "$scripts/lab_same.sh" local changed
cp -r local missing
rm missing/run-3-colours.csv
check "lab_same.sh sees a missing file" refused bash "$scripts/lab_same.sh" local missing
cp -r local seeded
sed -i 's/^seed = 7/seed = 8/' seeded/manifest.txt
check "lab_same.sh sees another seed in the manifest" refused bash "$scripts/lab_same.sh" local seeded
cp -r local restarted
sed -i 's/^started = .*/started = 2000-01-01T00:00:00Z/' restarted/manifest.txt
check "lab_same.sh allows another start time" bash "$scripts/lab_same.sh" local restarted

# Refusals leave no folder and no shards behind.
sed 's/^curve-left = 1$/curve-left = 900/' lab.ini >bad.ini
mkdir refusals
check "a plan one shard refuses fails the script" \
  refused bash "$scripts/lab_parallel.sh" bad.ini refusals/bad 2
check "a failed lab leaves nothing" test -z "$(ls refusals)"
mkdir refusals/full && touch refusals/full/kept
check "a folder not empty is refused" refused bash "$scripts/lab_parallel.sh" lab.ini refusals/full 2
check "the full folder is kept as it was" test "$(ls refusals/full)" = kept
for bad in 0 -1 two; do
  check "SHARDS '$bad' is refused" refused bash "$scripts/lab_parallel.sh" lab.ini refusals/n "$bad"
done
check "a missing plan is refused" refused bash "$scripts/lab_parallel.sh" none.ini refusals/n 2
check "refusals leave nothing but the full folder" test "$(ls refusals)" = full

[ "$failures" -eq 0 ] || { echo "$failures checks FAILED"; exit 1; }
echo "every check passed"
