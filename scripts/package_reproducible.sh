#!/usr/bin/env bash
# The same commit gives the same package bytes wherever it is built: exports the commit twice,
# into two folders of different names and depths whose files' times are a day apart, builds the
# packages in each (scripts/package.sh, its build folder inside the source as there; without the
# tests and benchmarks, which no package holds) and compares each pair with cmp. Run by hand or by
# package_check.sh, not in CI (it builds the programs twice). Exit status 0 when every pair is
# the same bytes.
#
# Usage: package_reproducible.sh [WORK [COMMIT]]   WORK defaults to build-reproducible/, COMMIT
#                                                   to HEAD (changes not committed are left out)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$root/build-reproducible}
commit=${2:-HEAD}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

trees=("$work/one/tirhan" "$work/second/deeper/tirhan-$(git -C "$root" rev-parse --short "$commit")")
for tree in "${trees[@]}"; do
  mkdir -p "$tree"
  git -C "$root" archive "$commit" | tar -x -C "$tree"
done
find "${trees[1]}" -exec touch -h -d '1 day ago' {} +

lists=()
for tree in "${trees[@]}"; do
  echo "== building the packages in $tree"
  bash "$tree/scripts/package.sh" "$tree/build-package" -DBUILD_TESTING=OFF \
    -DTIRHAN_BENCHMARKS=OFF >"$tree.debs" 2>"$tree.log" || { tail -n 30 "$tree.log"; exit 1; }
  lists+=("$tree.debs")
done

status=0
while read -r first && read -r second <&3; do
  if cmp "$first" "$second"; then
    echo "ok: $(basename "$first"): the same bytes ($(sha256sum <"$first" | cut -c1-16))"
  else
    echo "FAILED: $(basename "$first") differs between $first and $second"
    status=1
  fi
done <"${lists[0]}" 3<"${lists[1]}"
exit "$status"
