#!/usr/bin/env bash
# The installed tree: `cmake --install` into a fresh prefix lays out exactly the packages' files,
# and the programs, started through their links in bin/ from elsewhere, find the asset folder
# beside their resolved path and answer --version with the project's version.
#
# Usage: install_layout_test.sh CMAKE BUILD_DIR VERSION PROBE WORK
set -uo pipefail
cmake=$1 build=$2 version=$3 probe=$4 work=$5

if [ -z "${TIRHAN_INSIDE_XVFB:-}" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  if command -v xvfb-run >/dev/null; then
    export TIRHAN_INSIDE_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
fi

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
quietly() { "$@" >/dev/null; }
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

prefix=$work/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install"
  exit 1
fi

# --- The layout: these files and links, and nothing else ---------------------------------------
expected="bin/tirhan -> ../libexec/tirhan/tirhan
bin/tirhan-sim -> ../libexec/tirhan/tirhan-sim
libexec/tirhan/Source -> ../../share/tirhan
libexec/tirhan/tirhan
libexec/tirhan/tirhan-draw
libexec/tirhan/tirhan-sim
share/tirhan/DaySky.bmp
share/tirhan/DayWater.bmp
share/tirhan/DayGround.bmp
share/tirhan/NightSky.bmp
share/tirhan/NightWater.bmp
share/tirhan/NightGround.bmp
share/tirhan/Go.wav
share/tirhan/Food.wav
share/tirhan/Div.wav
share/tirhan/tirhan_en.qm
share/tirhan/YeltHelp.htm -> ../help/ru/tirhan/YeltHelp.htm
share/tirhan/YeltHelp_en.htm -> ../help/en/tirhan/YeltHelp_en.htm
share/help/ru/tirhan/YeltHelp.htm
share/help/en/tirhan/YeltHelp_en.htm
share/applications/tirhan.desktop
share/mime/packages/tirhan.xml
share/metainfo/example.tirhan.tirhan.metainfo.xml
share/icons/hicolor/scalable/apps/tirhan.svg
share/icons/hicolor/16x16/apps/tirhan.png
share/icons/hicolor/22x22/apps/tirhan.png
share/icons/hicolor/24x24/apps/tirhan.png
share/icons/hicolor/32x32/apps/tirhan.png
share/icons/hicolor/48x48/apps/tirhan.png
share/icons/hicolor/64x64/apps/tirhan.png
share/icons/hicolor/128x128/apps/tirhan.png
share/icons/hicolor/256x256/apps/tirhan.png
share/icons/hicolor/scalable/mimetypes/application-x-tirhan-planet.svg
share/icons/hicolor/16x16/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/22x22/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/24x24/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/32x32/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/48x48/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/64x64/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/128x128/mimetypes/application-x-tirhan-planet.png
share/icons/hicolor/256x256/mimetypes/application-x-tirhan-planet.png
share/doc/tirhan/changelog.gz
share/doc/tirhan/copyright
share/doc/tirhan-runner/changelog.gz
share/doc/tirhan-runner/copyright
share/man/man1/tirhan-sim.1.gz
share/man/man1/tirhan.1.gz"
actual=$(cd "$prefix" && { find . -type f -printf '%P\n'; find . -type l -printf '%P -> %l\n'; } |
  LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$expected")
if [ "$actual" = "$expected" ]; then
  pass "the installed tree holds exactly the packages' files"
else
  fail "the installed tree differs from the packages' files:"
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^[<>]/  &/p'
fi
for program in tirhan tirhan-sim tirhan-draw; do
  check "libexec/tirhan/$program is a program" test -x "$prefix/libexec/tirhan/$program" -a \
    ! -L "$prefix/libexec/tirhan/$program"
done
check "the installed tirhan-sim links no Qt library" \
  test -z "$(ldd "$prefix/libexec/tirhan/tirhan-sim" | grep -i qt)"
check "no directory is writable by others" \
  test -z "$(find "$prefix" -type d -perm /022 -print -quit)"

# Each PNG icon is a picture of the size its folder says (the PNG header's width and height).
while read -r icon; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  size=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')
  check "${icon#"$prefix"/} is a ${folder%x*} x ${folder#*x} picture" \
    test "$size" = " ${folder%x*} ${folder#*x}"
done < <(find "$prefix/share/icons" -name '*.png' | LC_ALL=C sort)

# The menu entry starts the program on the path by its link's name, with the installed icon.
entry=$prefix/share/applications/tirhan.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "the menu entry starts bin/${exec_line%% *}" test -L "$prefix/bin/${exec_line%% *}"
check "the menu entry's icon is installed" \
  test -f "$prefix/share/icons/hicolor/256x256/apps/$(sed -n 's/^Icon=//p' "$entry").png"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
fi
check "the menu entry opens planet files" \
  grep -qx 'MimeType=application/x-tirhan-planet;' "$entry"
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate accepts the software centres' entry" \
    quietly appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
else
  echo "skipped: the software centres' entry (appstreamcli is not installed)"
fi

# The asset folder through its links: the data folder and the help page in the help folder.
for name in NightSky.bmp Go.wav YeltHelp.htm; do
  check "libexec/tirhan/Source/$name leads to a file" test -f "$prefix/libexec/tirhan/Source/$name"
done

# --- The programs through their links, started from elsewhere ----------------------------------
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere" || exit 1
export PATH="$prefix/bin:$PATH"
for program in tirhan tirhan-sim; do
  answer=$(env -u DISPLAY "$program" --version 2>&1)
  check "$program --version says '$program $version' ($answer)" \
    test "$answer" = "$program $version"
done

# A planet run through the link and drawn with the asset folder's pictures (the underwater world
# shows every picture of the night set) matches the build tree's drawing of it.
check "tirhan-sim new through the link" quietly tirhan-sim new --out planet.yelt --seed 5
check "tirhan-sim run through the link" \
  quietly tirhan-sim run planet.yelt --ticks 200 --seed 5 --out planet.yelt
check "tirhan-sim render through the link finds the pictures" \
  tirhan-sim render planet.yelt --out installed.bmp --underwater --day
check "the build tree's tirhan-sim still finds build/bin/Source/" \
  "$build/bin/tirhan-sim" render planet.yelt --out built.bmp --underwater --day
check "the installed drawing is the build tree's" cmp -s installed.bmp built.bmp

# The file type on a desktop of this tree alone (its file types and menu entries gathered as
# shared-mime-info and desktop-file-utils do): a planet file is of the program's type, which the
# program's menu entry opens.
if command -v xdg-mime >/dev/null && command -v mimetype >/dev/null &&
  command -v update-mime-database >/dev/null && command -v update-desktop-database >/dev/null; then
  data=$work/desktop-data
  mkdir -p "$data" "$work/desktop-home"
  cp -r "$prefix/share/mime" "$prefix/share/applications" "$data/"
  update-mime-database "$data/mime" >/dev/null 2>&1  # its note: the folder is not searched
  update-desktop-database "$data/applications"
  on_desktop() {
    env -i PATH="$PATH" HOME="$work/desktop-home" XDG_DATA_HOME="$work/desktop-home/data" \
      XDG_CONFIG_HOME="$work/desktop-home/config" XDG_CONFIG_DIRS="$work/desktop-home/config" \
      XDG_DATA_DIRS="$data" "$@"
  }
  type=$(on_desktop xdg-mime query filetype planet.yelt)
  check "xdg-mime: a planet file is application/x-tirhan-planet ($type)" \
    test "$type" = application/x-tirhan-planet
  opener=$(on_desktop xdg-mime query default application/x-tirhan-planet)
  check "xdg-mime: tirhan.desktop opens it ($opener)" test "$opener" = tirhan.desktop
else
  echo "skipped: the file type (xdg-utils, libfile-mimeinfo-perl, shared-mime-info or" \
    "desktop-file-utils is not installed)"
fi

# A link to the link, in a folder of its own, still leads to the asset folder; a copy of the
# program without its folder beside it does not find the pictures.
mkdir -p links copy
ln -s "$prefix/bin/tirhan-sim" links/tirhan-sim
check "a link to the link finds the pictures" \
  links/tirhan-sim render planet.yelt --out linked.bmp --underwater
cp "$prefix/libexec/tirhan/tirhan-sim" copy/
copy/tirhan-sim render planet.yelt --out copied.bmp --underwater 2>/dev/null
check "a copy without its asset folder does not (exit 1)" test $? -eq 1

# The desktop program started as the menu entry starts it: the world shows in its window with
# the background pictures (without them the window shows what is missing and nothing moves).
if [ -n "${TIRHAN_INSIDE_XVFB:-}" ]; then
  mkdir -p home runtime
  chmod 700 runtime
  command=${exec_line//%f/$elsewhere/shown.yelt}
  sed '19s/.*/1\r/' planet.yelt >shown.yelt  # "Показывать подводный мир": the whole scene
  HOME=$elsewhere/home XDG_RUNTIME_DIR=$elsewhere/runtime $command >program.log 2>&1 &
  pid=$!
  if "$probe" "$work" desktop-entry; then
    pass "the program started from the menu entry shows the world"
  else
    fail "the program started from the menu entry ($command) does not show the world"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
else
  echo "skipped: the program started from the menu entry (xvfb-run is not installed)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures checks FAILED"
  exit 1
fi
echo "every check passed"
