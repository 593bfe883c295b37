#!/usr/bin/env bash
# The two Debian packages as cpack makes them from the build tree, the runner's (tirhan-runner,
# without Qt) and the desktop's (tirhan, which depends on it): their control fields, their
# dependencies and their files (the installed tree's, under /usr, owned by root, each file in one
# of them); lintian's verdict when lintian is installed.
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
arch=$(dpkg --print-architecture)
runner=$work/tirhan-runner_${version}_$arch.deb
desktop=$work/tirhan_${version}_$arch.deb
check "cpack makes exactly $(basename "$runner") and $(basename "$desktop")" \
  test "$(cd "$work" && ls -- *.deb | LC_ALL=C sort | tr '\n' ' ')" = \
  "$(basename "$runner") $(basename "$desktop") "
[ -f "$runner" ] && [ -f "$desktop" ] || exit 1

field() { dpkg-deb -f "$1" "$2"; }
depends_of() { field "$1" Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//'; }
files_of() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./||; /\/$/d' | LC_ALL=C sort; }

for deb in "$runner" "$desktop"; do
  name=$(basename "$deb")
  check "$name: Version: the project's ($version)" test "$(field "$deb" Version)" = "$version"
  check "$name: Section: education" test "$(field "$deb" Section)" = education
  check "$name: Priority: optional" test "$(field "$deb" Priority)" = optional
  check "$name: a Maintainer with an address" \
    grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field "$deb" Maintainer)"
  check "$name: a description beyond its summary line" \
    test "$(field "$deb" Description | wc -l)" -gt 3
  # The files: the installed tree's, under /usr, root's, none writable by others.
  listing=$(dpkg-deb -c "$deb")
  check "$name: every file lies under usr/" test -z "$(files_of "$deb" | grep -v '^usr/')"
  check "$name: every entry is root's" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
  check "$name: nothing is writable by group or others" \
    test -z "$(awk 'substr($1, 1, 1) != "l" && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")' <<<"$listing")"
done
check "the two summaries differ" \
  test "$(field "$runner" Description | head -n 1)" != "$(field "$desktop" Description | head -n 1)"

# The runner: tirhan-sim and its own documents; the C++ library alone, no Qt, no desktop.
check "Package: tirhan-runner" test "$(field "$runner" Package)" = tirhan-runner
check "tirhan-runner: Source: tirhan" test "$(field "$runner" Source)" = tirhan
depends=$(depends_of "$runner")
for package in libstdc++6 libc6; do
  check "tirhan-runner: Depends: $package" grep -qx "$package" <<<"$depends"
done
check "tirhan-runner depends on no Qt, GStreamer or font package" \
  test -z "$(grep -Ei 'qt|gstreamer|fonts' <<<"$depends")"
check "tirhan-runner recommends and suggests nothing" \
  test -z "$(field "$runner" Recommends)$(field "$runner" Suggests)"
check "tirhan-runner holds exactly its files" test "$(files_of "$runner" | tr '\n' ' ')" = \
  "usr/bin/tirhan-sim usr/libexec/tirhan/tirhan-sim usr/share/doc/tirhan-runner/changelog.gz \
usr/share/doc/tirhan-runner/copyright usr/share/man/man1/tirhan-sim.1.gz "
check "tirhan-runner: usr/bin/tirhan-sim is a relative link" \
  grep -q ' ./usr/bin/tirhan-sim -> \.\./libexec/tirhan/tirhan-sim$' <<<"$(dpkg-deb -c "$runner")"
unpacked=$work/runner-unpacked
dpkg-deb -x "$runner" "$unpacked"
check "tirhan-runner: tirhan-sim needs no Qt library" \
  test -z "$(objdump -p "$unpacked/usr/libexec/tirhan/tirhan-sim" | grep NEEDED | grep -i qt)"
# The runner's package alone: its tirhan-sim runs worlds, and a drawing command fails naming the
# package that draws.
sim=$unpacked/usr/bin/tirhan-sim
check "tirhan-runner alone: new and run work" \
  bash -c "'$sim' new --out '$work/alone.yelt' --seed 3 >/dev/null &&
           '$sim' run '$work/alone.yelt' --ticks 50 --out '$work/alone.yelt' >/dev/null"
"$sim" render "$work/alone.yelt" --out "$work/alone.bmp" >/dev/null 2>"$work/render.err"
status=$?
check "tirhan-runner alone: render fails with exit 1 (it was $status)" test "$status" -eq 1
check "tirhan-runner alone: render names the package to install" \
  grep -q 'apt install tirhan$' "$work/render.err"
cat "$work/render.err"
check "tirhan-runner alone: render writes no picture" test ! -e "$work/alone.bmp"

# The desktop: the window, the drawing program, the asset folder and the menu entry; the runner
# of the same version, the Qt libraries they link (found by dpkg-shlibdeps) and what is loaded
# only at run time.
check "Package: tirhan" test "$(field "$desktop" Package)" = tirhan
check "tirhan: Depends: tirhan-runner (= $version)" \
  grep -q "tirhan-runner (= $version)" <<<"$(field "$desktop" Depends)"
depends=$(depends_of "$desktop")
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libqt6charts6 libqt6svg6 \
  libstdc++6 libc6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-dejavu-core \
  qt6-translations-l10n; do
  check "tirhan: Depends: $package" grep -qx "$package" <<<"$depends"
done
check "tirhan recommends nothing" test -z "$(field "$desktop" Recommends)"
files=$(files_of "$desktop")
for path in usr/bin/tirhan usr/libexec/tirhan/tirhan usr/libexec/tirhan/tirhan-draw \
  usr/libexec/tirhan/Source usr/share/tirhan/NightSky.bmp usr/share/tirhan/Go.wav \
  usr/share/tirhan/YeltHelp.htm usr/share/help/ru/tirhan/YeltHelp.htm \
  usr/share/applications/tirhan.desktop usr/share/mime/packages/tirhan.xml \
  usr/share/metainfo/example.tirhan.tirhan.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/tirhan.svg usr/share/icons/hicolor/48x48/apps/tirhan.png \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-tirhan-planet.svg \
  usr/share/icons/hicolor/48x48/mimetypes/application-x-tirhan-planet.png \
  usr/share/doc/tirhan/copyright usr/share/doc/tirhan/changelog.gz usr/share/man/man1/tirhan.1.gz; do
  check "tirhan holds $path" grep -qx "$path" <<<"$files"
done
check "tirhan: its asset folder is a link into usr/share/tirhan/" \
  grep -q ' ./usr/libexec/tirhan/Source -> \.\./\.\./share/tirhan$' <<<"$(dpkg-deb -c "$desktop")"
check "no package needs lintian's overrides" \
  test -z "$({ files_of "$runner"; files_of "$desktop"; } | grep lintian)"
check "tirhan holds none of the runner's files" \
  test -z "$(comm -12 <(echo "$files") <(files_of "$runner"))"
check "tirhan: usr/bin/tirhan is a relative link" \
  grep -q ' ./usr/bin/tirhan -> \.\./libexec/tirhan/tirhan$' <<<"$(dpkg-deb -c "$desktop")"

# The same tree packed again a while later gives the same bytes: no time of the packing, nor of
# the files' making, goes into the archives.
sleep 1
if "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack-again.log" 2>&1; then
  for deb in "$runner" "$desktop"; do
    check "$(basename "$deb"): packed again, the same bytes" cmp "$deb" "$work/again/${deb##*/}"
  done
else
  cat "$work/cpack-again.log"
  fail "cpack -G DEB a second time"
fi
# Every time in the archives (each file's and each ar member's) is the changelog's latest date.
zcat "$unpacked/usr/share/doc/tirhan-runner/changelog.gz" >"$work/changelog"
epoch=$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp)
file_time=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
member_time=$(TZ=UTC LC_ALL=C date -d "@$epoch" '+%b %e %H:%M %Y')
for deb in "$runner" "$desktop"; do
  times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' |
    sort -u)
  check "$(basename "$deb"): every file's time is the changelog's ($file_time): $times" \
    test "$times" = "$file_time"
  times=$(TZ=UTC LC_ALL=C ar tv "$deb" | awk '{ print $4, $5, $6, $7 }' | sort -u)
  check "$(basename "$deb"): every member's time is the changelog's ($member_time): $times" \
    test "$times" = "$member_time"
done

if command -v lintian >/dev/null; then
  # Every tag, pedantic and experimental ones too, overridden or not; of a sanitizer build's
  # packages (its programs need the sanitizers' libraries and lack the release build's
  # hardening) only errors and warnings count.
  levels=error,warning,info,pedantic,experimental,override
  verdict="lintian finds nothing at all, pedantic and experimental tags included"
  if objdump -p "$unpacked/usr/libexec/tirhan/tirhan-sim" | grep -q 'NEEDED.*lib[at]san'; then
    levels=error,warning
    verdict="lintian finds no error or warning (a sanitizer build)"
  fi
  lintian --pedantic --display-experimental --display-info --show-overrides --fail-on "$levels" \
    "$runner" "$desktop" >"$work/lintian.log" 2>&1
  check "$verdict" test $? -eq 0
  cat "$work/lintian.log"
else
  echo "skipped: lintian (not installed)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures checks FAILED"
  exit 1
fi
echo "every check passed"
