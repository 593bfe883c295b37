#!/usr/bin/env bash
# Builds the two Debian packages in build/ (cpack -G DEB): tirhan-runner_VERSION_amd64.deb, the
# headless runner without Qt, and tirhan_VERSION_amd64.deb, the desktop program, which depends on
# it; when lintian is installed, checks them. Prints their paths, the runner's first.
# Usage: package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON
(cd "$dir" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
debs=("$dir/tirhan-runner_${version}_$arch.deb" "$dir/tirhan_${version}_$arch.deb")
if command -v lintian >/dev/null; then
  lintian --info --pedantic "${debs[@]}" || true
fi
printf '%s\n' "${debs[@]}"
