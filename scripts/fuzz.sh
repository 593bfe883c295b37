#!/usr/bin/env bash
# Builds the fuzzers (fuzz/: libFuzzer harnesses, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/, checks the exact references they compare against,
# replays every input in fuzz/regressions/, then fuzzes each harness for SECONDS seconds (default
# 60), all harnesses at once, starting from the committed seed corpus. Installs clang and its
# fuzzing runtime from Debian when they are missing (with sudo when not run as root).
#
# Usage: fuzz.sh [SECONDS] [HARNESS...]       (harnesses: planet_loader start_fields ...)
# Environment: FUZZ_WORKERS processes per harness (default 1); FUZZ_BUILD_DIR (default build-fuzz);
# CMAKE_BUILD_PARALLEL_LEVEL compile jobs (default: every core).
#
# What the fuzzers find lands in $FUZZ_BUILD_DIR/artifacts/HARNESS/; the inputs they collect in
# $FUZZ_BUILD_DIR/corpus/HARNESS/, kept between runs. An input that ever failed belongs in
# fuzz/regressions/HARNESS/, or in its expected-to-fail/ folder while the fault is open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
workers=${FUZZ_WORKERS:-1}

packages=(clang libclang-rt-14-dev cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing Debian packages: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
fi

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for exe in "$dir"/fuzz_*; do
    name=${exe##*/fuzz_}
    [ "$name" = reference_test ] || harnesses+=("$name")
  done
fi

# Per harness: the longest input, and a dictionary of the tokens it reads.
options_of() {
  case $1 in
    planet_loader) echo "-max_len=65536 -timeout=20 -dict=$root/fuzz/planet.dict" ;;
    start_fields) echo "-max_len=4096 -timeout=10 -dict=$root/fuzz/start_fields.dict" ;;
    number_text) echo "-max_len=256 -timeout=10 -dict=$root/fuzz/planet.dict" ;;
    *) echo "-timeout=20" ;;
  esac
}
# Low enough that an allocation sized by an untrusted count shows up.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=64)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$dir/fuzz_reference_test"

status=0
for h in "${harnesses[@]}"; do
  regressions="$root/fuzz/regressions/$h"
  mapfile -t fixed < <(find "$regressions" -maxdepth 1 -type f 2>/dev/null | sort)
  if [ ${#fixed[@]} -gt 0 ]; then
    echo "$h: replaying ${#fixed[@]} regression inputs" >&2
    # shellcheck disable=SC2046
    if ! "$dir/fuzz_$h" "${limits[@]}" $(options_of "$h") "${fixed[@]}" >"$dir/replay-$h.log" 2>&1; then
      echo "$h: a regression input fails again:" >&2
      grep -E 'Running:|\*\*\*|ERROR|runtime error' "$dir/replay-$h.log" | tail -n 5 >&2
      status=1
    fi
  fi
  # Open faults: each input should still fail; one that passes now belongs with the others.
  while IFS= read -r input; do
    # shellcheck disable=SC2046
    if "$dir/fuzz_$h" "${limits[@]}" $(options_of "$h") "$input" >/dev/null 2>&1; then
      echo "$h: $input passes now: move it out of expected-to-fail/" >&2
    else
      echo "$h: open fault, still failing: ${input#"$root"/}" >&2
    fi
  done < <(find "$regressions/expected-to-fail" -type f 2>/dev/null | sort)
done
[ $status -eq 0 ] || exit $status
[ "$seconds" -gt 0 ] || exit 0

pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "$dir/corpus/$h" "$dir/artifacts/$h"
  parallel=()
  [ "$workers" -gt 1 ] && parallel=(-fork="$workers")
  # shellcheck disable=SC2046
  "$dir/fuzz_$h" "${limits[@]}" $(options_of "$h") "${parallel[@]}" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$h/" \
    "$dir/corpus/$h" "$root/fuzz/corpus/$h" >"$dir/fuzz-$h.log" 2>&1 &
  pids+=($!)
done
echo "Fuzzing ${harnesses[*]} for $seconds s; logs in $dir/fuzz-HARNESS.log" >&2
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    echo "$h: $(grep -E '^#[0-9]+.*(DONE|cov:)' "$dir/fuzz-$h.log" | tail -n 1)"
  else
    echo "$h: FOUND A FAULT; the input is in $dir/artifacts/$h/:"
    grep -E '\*\*\*|ERROR|runtime error|SUMMARY' "$dir/fuzz-$h.log" | head -n 5
    status=1
  fi
done
exit $status
