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
expected="bin/tirhan -> ../lib/tirhan/tirhan
bin/tirhan-sim -> ../lib/tirhan/tirhan-sim
lib/tirhan/Source/DaySky.bmp
lib/tirhan/Source/DayWater.bmp
lib/tirhan/Source/DayGround.bmp
lib/tirhan/Source/NightSky.bmp
lib/tirhan/Source/NightWater.bmp
lib/tirhan/Source/NightGround.bmp
lib/tirhan/Source/Go.wav
lib/tirhan/Source/Food.wav
lib/tirhan/Source/Div.wav
lib/tirhan/Source/YeltHelp.htm
lib/tirhan/Source/YeltHelp_en.htm
lib/tirhan/Source/tirhan_en.qm
lib/tirhan/tirhan
lib/tirhan/tirhan-draw
lib/tirhan/tirhan-sim
share/applications/tirhan.desktop
share/doc/tirhan/changelog.gz
share/doc/tirhan/copyright
share/doc/tirhan-runner/changelog.gz
share/doc/tirhan-runner/copyright
share/icons/hicolor/256x256/apps/tirhan.png
share/lintian/overrides/tirhan
share/lintian/overrides/tirhan-runner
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
  check "lib/tirhan/$program is a program" test -x "$prefix/lib/tirhan/$program" -a \
    ! -L "$prefix/lib/tirhan/$program"
done
check "the installed tirhan-sim links no Qt library" \
  test -z "$(ldd "$prefix/lib/tirhan/tirhan-sim" | grep -i qt)"
check "no directory is writable by others" \
  test -z "$(find "$prefix" -type d -perm /022 -print -quit)"

# The icon is the 256 x 256 picture its folder says (the PNG header's width and height).
size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/tirhan.png" | tr -s ' ')
check "the icon is a 256 x 256 picture" test "$size" = " 0 0 1 0 0 0 1 0"

# The menu entry starts the program on the path by its link's name, with the installed icon.
entry=$prefix/share/applications/tirhan.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "the menu entry starts bin/${exec_line%% *}" test -L "$prefix/bin/${exec_line%% *}"
check "the menu entry's icon is installed" \
  test -f "$prefix/share/icons/hicolor/256x256/apps/$(sed -n 's/^Icon=//p' "$entry").png"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
fi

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

# A link to the link, in a folder of its own, still leads to the asset folder; a copy of the
# program without its folder beside it does not find the pictures.
mkdir -p links copy
ln -s "$prefix/bin/tirhan-sim" links/tirhan-sim
check "a link to the link finds the pictures" \
  links/tirhan-sim render planet.yelt --out linked.bmp --underwater
cp "$prefix/lib/tirhan/tirhan-sim" copy/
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
