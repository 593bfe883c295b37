#!/usr/bin/env bash
# Runs the pathological worlds of tirhan-soak (every value 0, every value at its largest, colours
# above 47, the curve's break at 47, MaxSize below 3, amplitudes above 23, far-flung positions,
# thousands of creatures) in the sanitizer build, checking the world's invariants after every
# tick. Not part of CI: ten million ticks of the large worlds take hours.
#
# Usage: soak.sh [TICKS] [WORLD...]      (default: 10000000 ticks, every world)
# Environment: SOAK_JOBS worlds at a time (default: half the cores); SOAK_SECONDS stops each world
# after that many seconds; SOAK_BUILD_DIR the sanitizer tree (default build-sanitize, the tree of
# test.sh --sanitize). Logs: $SOAK_BUILD_DIR/soak/WORLD.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ticks=${1:-10000000}
[ $# -gt 0 ] && shift
dir=${SOAK_BUILD_DIR:-$root/build-sanitize}
jobs=${SOAK_JOBS:-$(( ($(nproc) + 1) / 2 ))}

bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON -DTIRHAN_SANITIZE=ON -DTIRHAN_BENCHMARKS=OFF
soak="$dir/bin/tirhan-soak"
worlds=("$@")
[ ${#worlds[@]} -gt 0 ] || mapfile -t worlds < <("$soak" --list | cut -f1)

logs="$dir/soak"
mkdir -p "$logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:hard_rss_limit_mb=${SOAK_RSS_LIMIT_MB:-4096}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
limit=()
[ -n "${SOAK_SECONDS:-}" ] && limit=(--seconds "$SOAK_SECONDS")

echo "Soaking ${#worlds[@]} worlds for $ticks ticks each, $jobs at a time; logs in $logs" >&2
printf '%s\n' "${worlds[@]}" | xargs -P "$jobs" -I{} bash -c \
  '"$1" "$2" --ticks "$3" --fault-file "$4/$2-fault.yelt" "${@:5}" >"$4/$2.log" 2>&1 ||
   echo "$2: failed, see $4/$2.log" >&2' bash "$soak" {} "$ticks" "$logs" "${limit[@]}" || true

status=0
for world in "${worlds[@]}"; do
  if grep -q 'ticks checked, no fault' "$logs/$world.log"; then
    tail -n 1 "$logs/$world.log"
  else
    echo "$world: FAILED"
    tail -n 20 "$logs/$world.log" | sed 's/^/    /'
    status=1
  fi
done
exit $status
