#!/usr/bin/env bash
# The Debian package as cpack makes it from the build tree: its control fields, its dependencies,
# and its files (the installed tree's, under /usr, owned by root); lintian's verdict when lintian
# is installed.
#
# Usage: package_test.sh CPACK BUILD_DIR VERSION WORK
set -uo pipefail
cpack=$1 build=$2 version=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: cpack -G DEB"
  exit 1
fi
deb=$work/tirhan_${version}_$(dpkg --print-architecture).deb
check "cpack makes $(basename "$deb")" test -f "$deb"
[ -f "$deb" ] || exit 1

field() { dpkg-deb -f "$deb" "$1"; }
check "Package: tirhan" test "$(field Package)" = tirhan
check "Version: the project's ($version)" test "$(field Version)" = "$version"
check "Section: education" test "$(field Section)" = education
check "Priority: optional" test "$(field Priority)" = optional
check "a Maintainer with an address" grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)"
check "a description beyond its summary line" test "$(field Description | wc -l)" -gt 3

# The dependencies: the libraries the programs link (found by dpkg-shlibdeps) and what is loaded
# only at run time.
depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libqt6charts6 libqt6svg6 \
  libstdc++6 libc6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-dejavu-core; do
  check "Depends: $package" grep -qx "$package" <<<"$depends"
done

# The files: the installed tree's, under /usr, root's, none writable by others.
listing=$(dpkg-deb -c "$deb")
files=$(awk '{ print $6 }' <<<"$listing" | sed 's|^\./||; /\/$/d' | LC_ALL=C sort)
check "every file lies under usr/" test -z "$(grep -v '^usr/' <<<"$files")"
for path in usr/bin/tirhan usr/bin/tirhan-sim usr/lib/tirhan/tirhan usr/lib/tirhan/tirhan-sim \
  usr/lib/tirhan/tirhan-draw \
  usr/lib/tirhan/Source/NightSky.bmp usr/lib/tirhan/Source/Go.wav \
  usr/lib/tirhan/Source/YeltHelp.htm usr/share/applications/tirhan.desktop \
  usr/share/icons/hicolor/256x256/apps/tirhan.png usr/share/doc/tirhan/copyright; do
  check "it holds $path" grep -qx "$path" <<<"$files"
done
check "usr/bin/ holds relative links" \
  test "$(grep -c ' ./usr/bin/tirhan\(-sim\)\? -> \.\./lib/tirhan/tirhan\(-sim\)\?$' <<<"$listing")" -eq 2
check "every entry is root's" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
check "nothing is writable by group or others" \
  test -z "$(awk 'substr($1, 1, 1) != "l" && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")' <<<"$listing")"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
  check "lintian finds no error or warning" test $? -eq 0
  cat "$work/lintian.log"
else
  echo "skipped: lintian (not installed)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures checks FAILED"
  exit 1
fi
echo "every check passed"
