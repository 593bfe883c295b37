#!/usr/bin/env bash
# Whether two lab or sweep folders hold the same bytes: every file alike, and manifest.txt alike
# but for the lines that name how the folder was made (command, started, cores, comments).
# Prints what differs and exits 1 when they differ.
#
# Usage: lab_same.sh DIR_A DIR_B
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: lab_same.sh DIR_A DIR_B" >&2; exit 2; }
a=$1 b=$2
for dir in "$a" "$b"; do
  [ -f "$dir/manifest.txt" ] || { echo "'$dir' holds no manifest.txt" >&2; exit 2; }
done
kept() { grep -v -e '^command = ' -e '^started = ' -e '^cores = ' -e '^# ' "$1/manifest.txt"; }
same=0
diff -r --exclude=manifest.txt "$a" "$b" || same=1
diff <(kept "$a") <(kept "$b") || same=1
exit "$same"
