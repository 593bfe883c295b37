#!/usr/bin/env bash
# Builds the Debian package tirhan_VERSION_amd64.deb in build/ (cpack -G DEB) and, when lintian
# is installed, checks it. Usage: package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
bash "$root/scripts/build.sh" "$dir" -DTIRHAN_WERROR=ON
(cd "$dir" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
deb=$dir/tirhan_${version}_amd64.deb
if command -v lintian >/dev/null; then
  lintian --info --pedantic "$deb" || true
fi
echo "$deb"
