#!/usr/bin/env bash
# Builds the two Debian packages (cpack -G DEB): tirhan-runner_VERSION_ARCH.deb, the headless
# runner without Qt, and tirhan_VERSION_ARCH.deb, the desktop program, which depends on it. The
# tree is built with Debian's build flags (dpkg-buildflags, every hardening feature: stack
# protector, fortified calls, read-only relocations bound at start-up) on top of the project's
# own, which keep the arithmetic exact (-ffp-contract=off, no fast-math); the source and build
# folders are mapped away (-ffile-prefix-map), so the same commit gives the same package bytes in
# any folder. The core's tests (the worlds' fingerprints, planet and experiment files, a resumed
# world) and the drawn-versus-headless tests run in this tree before it is packed; lintian checks
# the packages when it is installed. Prints their paths, the runner's first.
#
# Usage: package.sh [BUILD_DIR [CMAKE_OPTION...]]   BUILD_DIR defaults to build-package/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-package}
shift || true
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
# dpkg-buildflags maps the folder it runs in (the source's); the build folder is mapped as well,
# later, so that it wins where it lies inside the source.
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS) -ffile-prefix-map=$dir=."
ldflags=$(flags LDFLAGS)
bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "$@" >&2

# The simulation gives the bytes it gives in every other build.
if [ -x "$dir/bin/tirhan_core_tests" ]; then
  "$dir/bin/tirhan_core_tests" --gtest_brief=1 >&2
  QT_QPA_PLATFORM=offscreen "$dir/bin/tirhan_scene_tests" --gtest_brief=1 \
    --gtest_filter='*DrawnHeadless*' >&2
fi

(cd "$dir" && cpack -G DEB) >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
debs=("$dir/tirhan-runner_${version}_$arch.deb" "$dir/tirhan_${version}_$arch.deb")
if command -v lintian >/dev/null; then
  lintian --info --pedantic --display-experimental "${debs[@]}" >&2 || true
fi
printf '%s\n' "${debs[@]}"
