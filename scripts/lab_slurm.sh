#!/usr/bin/env bash
# Runs a lab as a Slurm job array on a one-node cluster of this machine, brought up for the run
# and taken down after it: installs Debian's slurm-wlm and munge when missing, writes a minimal
# slurm.conf and a fresh munge key in a temporary folder, starts munged, slurmctld and slurmd
# there (own ports and socket, nothing of the system's configuration touched), submits one array
# task per shard (`sbatch --array=0-N-1 --wait`), merges the shards into OUT, runs the same lab
# locally and compares the two folders (scripts/lab_same.sh). The daemons are stopped and the
# temporary folder removed at exit, whatever happens. Needs root.
#
# Usage: lab_slurm.sh PLAN OUT [SHARDS]
#   SHARDS  array tasks (default 4), each given an equal part of the cores.
#   TIRHAN_SIM  the program (default: build/bin/tirhan-sim of this checkout, else tirhan-sim).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: lab_slurm.sh PLAN OUT [SHARDS]" >&2
  exit 2
fi
[ "$(id -u)" -eq 0 ] || { echo "lab_slurm.sh: run it as root (it starts Slurm's daemons)" >&2; exit 2; }
plan=$(realpath "$1") out=$(realpath -m "$2")
shards=${3:-4}
[[ $shards =~ ^[1-9][0-9]*$ ]] || { echo "lab_slurm.sh: SHARDS must be a whole number from 1" >&2; exit 2; }
[ -f "$plan" ] || { echo "lab_slurm.sh: no plan file '$1'" >&2; exit 2; }
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
  echo "lab_slurm.sh: '$2' is not empty" >&2
  exit 2
fi
sim=${TIRHAN_SIM:-}
if [ -z "$sim" ]; then
  sim=$root/build/bin/tirhan-sim
  [ -x "$sim" ] || sim=$(command -v tirhan-sim)
fi
sim=$(realpath "$sim")

missing=()
for p in slurm-wlm munge; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}" >&2
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

tmp=$(mktemp -d /tmp/tirhan-slurm.XXXXXX)
chmod 755 "$tmp"
pids=()
cleanup() {
  local pid
  # The job array's tasks first, while slurmd is there to end them.
  if [ -n "${submitted:-}" ]; then
    scancel --name=tirhan-lab 2>/dev/null || true
    for _ in $(seq 50); do
      [ -z "$(timeout 5 squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.2
    done
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# munge: a key of its own and a socket in the temporary folder.
mkdir -m 700 "$tmp/munge"
head -c 1024 /dev/urandom >"$tmp/munge/munge.key"
chmod 400 "$tmp/munge/munge.key"
socket=$tmp/munge/munge.socket
munged --force --key-file="$tmp/munge/munge.key" --socket="$socket" \
  --pid-file="$tmp/munge/munged.pid" --log-file="$tmp/munge/munged.log" \
  --seed-file="$tmp/munge/munged.seed"
for _ in $(seq 50); do [ -s "$tmp/munge/munged.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$tmp/munge/munged.pid")")
munge --socket="$socket" -n | unmunge --socket="$socket" >/dev/null

host=$(hostname -s)
cpus=$(nproc)
mkdir -p "$tmp/state" "$tmp/spool"
export SLURM_CONF=$tmp/slurm.conf
cat >"$SLURM_CONF" <<CONF
ClusterName=tirhan
SlurmctldHost=$host
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
MpiDefault=none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
MailProg=/bin/true
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
NodeName=$host CPUs=$cpus State=UNKNOWN
PartitionName=lab Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF

# In sessions of their own, so that a Ctrl+C or a kill of the script's group leaves them to the
# cleanup, which ends the job array's tasks before them.
setsid slurmctld -i -D >/dev/null 2>&1 &
pids+=("$!")
setsid slurmd -D >/dev/null 2>&1 &
pids+=("$!")
up=0
for _ in $(seq 100); do
  { kill -0 "${pids[1]}" && kill -0 "${pids[2]}"; } 2>/dev/null || break
  if timeout 5 sinfo -h -o '%T' 2>/dev/null | grep -qx 'idle'; then up=1; break; fi
  sleep 0.2
done
if [ "$up" -ne 1 ]; then
  echo "lab_slurm.sh: the node did not come up; slurmctld.log and slurmd.log end with:" >&2
  tail -n 5 "$tmp/slurmctld.log" "$tmp/slurmd.log" >&2 || true
  exit 1
fi
sinfo

per=$((cpus / shards))
[ "$per" -ge 1 ] || per=1
cat >"$tmp/lab.sbatch" <<JOB
#!/bin/bash
#SBATCH --job-name=tirhan-lab
#SBATCH --cpus-per-task=$per
#SBATCH --output=$tmp/task-%a.out
exec "$sim" lab "$plan" --out "$tmp/shard-\$SLURM_ARRAY_TASK_ID" \\
    --jobs "\$SLURM_CPUS_PER_TASK" --shard "\$SLURM_ARRAY_TASK_ID/$shards"
JOB
started=$(date +%s%N)
submitted=1
status=0
sbatch --array=0-$((shards - 1)) --wait "$tmp/lab.sbatch" || status=$?
finished=$(date +%s%N)
cat "$tmp"/task-*.out
if [ "$status" -ne 0 ]; then
  echo "lab_slurm.sh: the job array failed (sbatch exit $status); the tasks' output is above" >&2
  exit 1
fi
folders=()
for ((k = 0; k < shards; k++)); do folders+=("$tmp/shard-$k"); done
"$sim" merge "${folders[@]}" --out "$out"

local_started=$(date +%s%N)
submitted=1
"$sim" lab "$plan" --out "$tmp/local" --jobs "$cpus" >/dev/null
local_finished=$(date +%s%N)
seconds() { printf '%d.%02d' $((($2 - $1) / 1000000000)) $((($2 - $1) / 10000000 % 100)); }
echo "Job array (sbatch --wait, which polls every few seconds): $(seconds "$started" "$finished") s;" \
  "the same lab run locally on $cpus cores:" \
  "$(seconds "$local_started" "$local_finished") s"
if bash "$root/scripts/lab_same.sh" "$tmp/local" "$out"; then
  echo "The job array's folder $2 holds the same bytes as the local run."
else
  echo "lab_slurm.sh: the job array's folder differs from the local run" >&2
  exit 1
fi
