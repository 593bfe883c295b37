#!/usr/bin/env bash
# The English catalogue is complete: the code's texts brought into a copy of it change nothing
# (no text missing, none left over), and every entry is translated, with the same %1..%9 and the
# same spaces at its ends as its source (tirhan-word-table --check).
# Usage: translations_test.sh WORD_TABLE_TOOL WORK_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cp "$root/translations/tirhan_en.ts" "$work/tirhan_en.ts"
bash "$root/scripts/translations.sh" "$work/tirhan_en.ts"
if ! cmp -s "$root/translations/tirhan_en.ts" "$work/tirhan_en.ts"; then
  echo "the catalogue is not the code's: run scripts/translations.sh and translate what is new"
  diff "$root/translations/tirhan_en.ts" "$work/tirhan_en.ts" | head -40
  exit 1
fi
"$tool" --check "$root/translations/tirhan_en.ts"
