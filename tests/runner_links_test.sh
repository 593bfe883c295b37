#!/usr/bin/env bash
# The headless runner starts without the desktop's libraries: ldd lists no Qt library for it
# (the drawing program beside it takes them), and it still runs a world.
#
# Usage: runner_links_test.sh TIRHAN_SIM WORK
set -uo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

libraries=$(ldd "$program")
check "ldd lists the C++ library (it reads the program)" grep -q 'libstdc++' <<<"$libraries"
qt=$(grep -i 'qt' <<<"$libraries")
check "ldd lists no Qt library${qt:+: $qt}" test -z "$qt"
check "new and run work" \
  bash -c "'$program' new --out '$work/p.yelt' --seed 3 >/dev/null &&
           '$program' run '$work/p.yelt' --ticks 50 --out '$work/p.yelt' >/dev/null"

[ "$failures" -eq 0 ] || { echo "$failures checks FAILED"; exit 1; }
echo "every check passed"
