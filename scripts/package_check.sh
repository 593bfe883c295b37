#!/usr/bin/env bash
# Installs the Debian packages on a fresh Debian 12 system and checks that the programs run from
# them: a minimal bookworm bootstrapped into a folder (debootstrap, from the Debian mirror); the
# runner's package tirhan-runner installed alone with apt, as on a cluster node (no Qt package
# comes with it; tirhan-sim --version, new, run and sweep work, render says which package draws);
# then the desktop's package tirhan as a school's administrator would install it and, as an
# ordinary user, tirhan-sim on the path (--version, new, run, render, chart, sweep) and the
# desktop program started from its menu entry's Exec line on a virtual display: the start dialog,
# the world with its background pictures, the help page, a planet file. Then the desktop's
# conventions: the programs' hardening (hardening-check), a planet file of the program's own type
# that a double-click opens with the program (xdg-mime, xdg-open), the software centres' entry
# (appstreamcli); the purge; and last, the same package bytes from two builds of the commit in two
# folders (scripts/package_reproducible.sh; TIRHAN_CHECK_REPRODUCIBLE=0 leaves it out). Screenshots
# and logs land in the work folder. Needs root (debootstrap, chroot, mount) and downloads a
# system, so CI does not run it.
#
# Usage: package_check.sh [RUNNER.deb DESKTOP.deb] [WORK]
#   Without the packages it builds them (scripts/package.sh).
#   WORK defaults to build/package-check/; its bootstrapped base/ is kept and copied afresh for
#   every check (delete it to bootstrap again). TIRHAN_MIRROR and TIRHAN_SECURITY_MIRROR name
#   other Debian mirrors; TIRHAN_APT_OPTIONS=--no-install-recommends installs the package with its
#   dependencies alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner_deb=${1:-}
deb=${2:-}
work=${3:-$root/build/package-check}
mirror=${TIRHAN_MIRROR:-http://deb.debian.org/debian}
security=${TIRHAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
probe=$root/build/bin/tirhan_window_probe

if [ "$(id -u)" -ne 0 ]; then
  echo "package_check.sh needs root (debootstrap, chroot, mount): sudo bash $0 $*" >&2
  exit 2
fi
if [ -z "$deb" ]; then
  built=$(bash "$root/scripts/package.sh" | tail -n 2)
  runner_deb=$(head -n 1 <<<"$built")
  deb=$(tail -n 1 <<<"$built")
fi
[ -f "$probe" ] || bash "$root/scripts/build.sh" "$root/build" -DTIRHAN_WERROR=ON
deb=$(realpath "$deb")
runner_deb=$(realpath "$runner_deb")
mkdir -p "$work"
work=$(realpath "$work")

if ! command -v debootstrap >/dev/null; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi
if [ ! -x "$work/base/usr/bin/apt-get" ]; then
  rm -rf "$work/base"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror"
  # The updates and the security archive, as the installer of Debian 12 sets them up.
  cat >"$work/base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
fi

# The folder for installing without a network (scripts/offline_bundle.sh), made here from the
# mirror and carried into a fresh copy of the base (to a path with a space, as a stick's label
# can give), where its install.sh runs with the network cut off (unshare -n): a copy lacking a
# package file is refused with nothing installed; the whole folder installs both packages, with
# the system's package sources and lists as they were and no temporary files left; then, as a
# user and still without a network, tirhan-sim runs and the desktop program starts from its
# menu entry on a virtual display (1024x768 and 1280x1024), its screenshots in offline/shots/.
# It runs last; TIRHAN_CHECKS=offline runs it alone. With
# TIRHAN_APT_OPTIONS=--no-install-recommends the folder is made without the packages' Recommends.
offline_check() (
  set -euo pipefail
  out=$work/offline
  sys=$out/system
  fail() {
    echo "FAILED (offline): $*"
    exit 1
  }
  rm -rf "$out"
  mkdir -p "$out"
  lean=()
  [[ " ${TIRHAN_APT_OPTIONS:-} " != *" --no-install-recommends "* ]] || lean=(--no-install-recommends)
  echo "== offline_bundle.sh: the folder to carry"
  TIRHAN_MIRROR=$mirror TIRHAN_SECURITY_MIRROR=$security bash "$root/scripts/offline_bundle.sh" \
    "${lean[@]}" "$out/bundle" "$runner_deb" "$deb" >"$out/bundle.log" 2>&1 ||
    { tail -n 30 "$out/bundle.log"; fail "offline_bundle.sh (see $out/bundle.log)"; }
  tail -n 1 "$out/bundle.log"

  cp -a "$work/base" "$sys"
  mounts=()
  trap 'for ((m = ${#mounts[@]} - 1; m >= 0; m--)); do umount "${mounts[m]}" || true; done' EXIT
  mount -t proc proc "$sys/proc" && mounts+=("$sys/proc")
  mount -t tmpfs tmpfs "$sys/dev/shm" && mounts+=("$sys/dev/shm")
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$sys/dev/pts" && mounts+=("$sys/dev/pts")
  stick="/media/USB STICK/tirhan"
  mkdir -p "$sys$stick"
  cp -r "$out/bundle/." "$sys$stick/"
  cp "$probe" "$sys/tmp/probe"
  offline() { unshare -n chroot "$sys" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
  packages() { offline dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | grep -c '^ii'; }
  apt_state() {  # (not the folders' block counts, which settle as written files reach the disk)
    (cd "$sys" && sha256sum etc/apt/sources.list &&
      ls -lA etc/apt var/lib/apt/lists var/cache/apt tmp | sed '/^total /d')
  }

  echo "== install.sh in a fresh Debian $(cat "$sys/etc/debian_version"), its network cut off"
  test "$(offline awk 'NR > 2 && $1 != "lo:"' /proc/net/dev)" = "" || fail "a network beside lo"
  echo "ok: no network but lo: $(offline awk 'NR > 2 { printf "%s ", $1 }' /proc/net/dev)"
  before=$(packages)
  apt_state >"$out/apt-before.txt"

  # A copy with a library's file gone: refused by name, nothing installed.
  cp -r "$sys$stick" "$sys/media/lacking"
  gone=$(cd "$sys/media/lacking" && ls debs/libqt6core6*.deb | head -n 1)
  rm "$sys/media/lacking/$gone"
  status=0
  offline bash /media/lacking/install.sh >"$out/lacking.log" 2>&1 || status=$?
  if [ "$status" -ne 1 ] || ! grep -qF "$gone" "$out/lacking.log" || [ "$(packages)" -ne "$before" ]; then
    cat "$out/lacking.log"
    fail "a folder without $gone: exit $status"
  fi
  echo "ok: a folder without $gone: exit 1, naming it, nothing installed"
  rm -rf "$sys/media/lacking"

  offline env DEBIAN_FRONTEND=noninteractive bash "$stick/install.sh" >"$out/install.log" 2>&1 ||
    { tail -n 30 "$out/install.log"; fail "install.sh (see $out/install.log)"; }
  tail -n 2 "$out/install.log"
  for p in tirhan-runner tirhan; do
    test "$(offline dpkg-query -W -f='${db:Status-Abbrev}' "$p")" = "ii " || fail "$p not installed"
  done
  echo "packages: $before before, $(packages) after install.sh" \
    "($(grep -m 1 ' upgraded, ' "$out/install.log")), $(ls "$sys$stick/debs" | wc -l) in the folder"
  apt_state >"$out/apt-after.txt"
  diff "$out/apt-before.txt" "$out/apt-after.txt" || fail "install.sh left the system's apt files changed"
  echo "ok: the system's sources, lists, cache and /tmp as they were"

  offline useradd --create-home pupil
  cat >"$sys/tmp/offline-runner.sh" <<'EOF'
set -eu
cd ~
version=$(dpkg-query -W -f='${Version}' tirhan)
test "$(tirhan-sim --version)" = "tirhan-sim $version"
test "$(tirhan --version)" = "tirhan $version"
test -z "$(ldd "$(readlink -f "$(command -v tirhan)")" "$(readlink -f "$(command -v tirhan-sim)")" | grep "not found" || true)"
tirhan-sim new --out start.yelt --seed 7
tirhan-sim run start.yelt --ticks 500 --out later.yelt --seed 7
tirhan-sim render later.yelt --out later.bmp
echo "ok: $(tirhan-sim --version), $(tirhan --version), every library found, new, run, render"
EOF
  offline runuser -u pupil -- env HOME=/home/pupil bash /tmp/offline-runner.sh ||
    fail "the programs as a user"

  # The virtual display and its tools come from the mirror now, after the install was checked;
  # the program then runs with the network cut off again.
  cp /etc/resolv.conf "$sys/etc/resolv.conf"
  in_offline_system() { chroot "$sys" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
  { in_offline_system apt-get update -q &&
    in_offline_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q \
      --no-install-recommends xvfb xauth xdotool; } >"$out/test-tools.log" 2>&1 ||
    fail "the check's tools (see $out/test-tools.log)"
  cat >"$sys/tmp/offline-desktop.sh" <<'EOF'
set -u
size=$1 out=/tmp/offline-shots
mkdir -p "$out"
window() {
  local i id
  for i in $(seq 1 300); do
    id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
cd ~
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/tirhan.desktop)
${exec_line//%f/} >"$out/program-$size.log" 2>&1 &
pid=$!
status=1
if id=$(window "Ввод..."); then
  sleep 1
  /tmp/probe --shot "$out/start-dialog-$size.png"
  xdotool windowfocus "$id"; sleep 0.3; xdotool key --clearmodifiers Return
  if window "Тирхан." >/dev/null && /tmp/probe "$out" "world-$size"; then
    echo "ok: $size: the start dialog, then the world with its pictures, moving"
    status=0
  else
    echo "FAILED: $size: no world after the start dialog"
    /tmp/probe --shot "$out/no-world-$size.png"
  fi
else
  echo "FAILED: $size: no start dialog"
  /tmp/probe --shot "$out/no-start-dialog-$size.png"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$status"
EOF
  echo "== the desktop program from its menu entry, without a network"
  shown=0
  for size in 1024x768 1280x1024; do
    offline runuser -u pupil -- env HOME=/home/pupil xvfb-run -a -s "-screen 0 ${size}x24" \
      bash /tmp/offline-desktop.sh "$size" || shown=1
  done
  rm -rf "$out/shots"
  cp -r "$sys/tmp/offline-shots" "$out/shots"
  [ "$shown" -eq 0 ] || fail "the desktop program (see $out/shots/)"
  echo "ok (offline): installed from the folder alone with the network cut off; screenshots in $out/shots/"
)
if [ "${TIRHAN_CHECKS:-all}" = offline ]; then
  offline_check
  exit
fi

system=$work/system
mounted=()
cleanup() {
  local m
  for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do umount "${mounted[m]}" || true; done
}
trap cleanup EXIT
rm -rf "$system"
cp -a "$work/base" "$system"
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount -t tmpfs tmpfs "$system/dev/shm" && mounted+=("$system/dev/shm")
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$system/dev/pts" && mounted+=("$system/dev/pts")
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$deb" "$runner_deb" "$system/tmp/"
cp "$probe" "$system/tmp/probe"
package=/tmp/$(basename "$deb")
runner_package=/tmp/$(basename "$runner_deb")
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

# --- Debian's conventions (functions, called below) --------------------------------------------

# The programs of both packages carry every hardening feature that Debian's build flags ask for
# (the stack protector, fortified calls, read-only relocations, immediate binding; the control
# flow protection is not among bookworm's flags).
check_hardening() {
  echo "== hardening-check on the packages' programs"
  if ! command -v hardening-check >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends devscripts >/dev/null
  fi
  local unpacked=$work/hardening program status=0
  rm -rf "$unpacked"
  dpkg-deb -x "$runner_deb" "$unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  for program in "$unpacked"/usr/libexec/tirhan/tirhan*; do
    hardening-check --nocfprotection "$program" || status=1
  done
  if [ "$status" -ne 0 ]; then
    echo "FAILED: a program lacks a hardening feature"
    exit 1
  fi
  echo "ok: every program is hardened"
}

# A planet file on the installed desktop: of the program's own type, with its icon, opened by the
# program's menu entry, and a double-click (xdg-open, as a file manager opens it) starts the
# program with the planet's world. The parts of a desktop that keep the file types and the menu
# entries' types are installed here, as every desktop has them.
check_file_type() {
  echo "== the planet file type on the desktop"
  in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q \
    --no-install-recommends xdg-utils libfile-mimeinfo-perl shared-mime-info desktop-file-utils \
    >"$work/desktop-tools.log"
  cat >"$system/tmp/file_type.sh" <<'EOF'
set -u
failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
cd ~
type=$(xdg-mime query filetype shown.yelt)
if [ "$type" = application/x-tirhan-planet ]; then pass "xdg-mime: shown.yelt is $type"; else fail "xdg-mime: shown.yelt is '$type'"; fi
opener=$(xdg-mime query default application/x-tirhan-planet)
if [ "$opener" = tirhan.desktop ]; then pass "xdg-mime: $type opens with $opener"; else fail "xdg-mime: $type opens with '$opener'"; fi
text=$(xdg-mime query default text/plain)
if [ "$text" != tirhan.desktop ]; then pass "plain text does not open with the program ('$text')"; else fail "plain text opens with the program"; fi
for icon in /usr/share/icons/hicolor/scalable/mimetypes/application-x-tirhan-planet.svg \
  /usr/share/icons/hicolor/48x48/mimetypes/application-x-tirhan-planet.png; do
  if [ -f "$icon" ]; then pass "the type's icon $icon"; else fail "no icon $icon"; fi
done
xdg-open "$HOME/shown.yelt" >/tmp/shots/xdg-open.log 2>&1 &
id=
for i in $(seq 1 300); do
  id=$(xdotool search --all --onlyvisible --name '^Тирхан\.$' 2>/dev/null | head -n 1)
  [ -n "$id" ] && break
  sleep 0.1
done
if [ -n "$id" ] && /tmp/probe /tmp/shots double-click; then
  pass "xdg-open shown.yelt (a double-click) opens the program with the planet's world"
else
  fail "xdg-open shown.yelt shows no world"
  /tmp/probe --shot /tmp/shots/no-double-click.png
fi
[ -n "$id" ] && kill "$(xdotool getwindowpid "$id")" 2>/dev/null
exit $((failures > 0))
EOF
  local status=0
  in_system runuser -u pupil -- env HOME=/home/pupil xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash /tmp/file_type.sh || status=$?
  cp -r "$system/tmp/shots/." "$work/shots/"
  [ "$status" -eq 0 ] || { echo "FAILED: the planet file type"; exit 1; }
}

# What software centres list: the metainfo passes appstreamcli's validation and AppStream's pool
# finds the program by its id.
check_appstream() {
  echo "== the software centres' entry"
  in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q \
    --no-install-recommends appstream >"$work/appstream-tools.log"
  in_system sh -c 'appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml' ||
    { echo "FAILED: appstreamcli validate"; exit 1; }
  in_system appstreamcli refresh-cache --force >/dev/null
  local found
  found=$(in_system appstreamcli get example.tirhan.tirhan || true)
  echo "$found"
  if ! grep -q 'Identifier: example.tirhan.tirhan' <<<"$found"; then
    echo "FAILED: appstreamcli get finds no example.tirhan.tirhan"
    exit 1
  fi
  echo "ok: appstreamcli validates the entry and finds the program"
}

# Qt's own dialogs and buttons speak Russian like the program: the package brings Qt's Russian
# catalogue as a dependency, also where recommended packages are left out
# (TIRHAN_APT_OPTIONS=--no-install-recommends).
check_qt_translations() {
  local catalogue=/usr/share/qt6/translations/qtbase_ru.qm
  if [ -f "$system$catalogue" ]; then
    echo "ok: Qt's Russian catalogue $catalogue came with the package"
  else
    echo "FAILED: no $catalogue after installing the package"
    exit 1
  fi
}

# Two builds of the same commit in two folders give the same package bytes.
check_reproducible() {
  [ "${TIRHAN_CHECK_REPRODUCIBLE:-1}" != 0 ] || { echo "skipped: the reproducible build"; return; }
  echo "== two builds of $(git -C "$root" rev-parse --short HEAD) in two folders"
  bash "$root/scripts/package_reproducible.sh" "$work/reproducible" ||
    { echo "FAILED: the two builds differ"; exit 1; }
}

check_hardening

echo "== apt install $runner_package alone on a fresh Debian $(cat "$system/etc/debian_version")"
before=$(in_system dpkg-query -W -f='${Package}\n' | wc -l)
in_system apt-get update -q
# shellcheck disable=SC2086  # the options are words
in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q ${TIRHAN_APT_OPTIONS:-} "$runner_package"
echo "packages: $before before, $(in_system dpkg-query -W -f='${Package}\n' | wc -l) with the runner"
in_system dpkg-query -W -f='${Package} ${Version} ${Architecture}\nDepends: ${Depends}\n' tirhan-runner
in_system dpkg -L tirhan-runner >"$work/runner-files.txt"
qt=$(in_system dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" && $2 ~ /qt/ { print $2 }')
if [ -n "$qt" ]; then
  echo "FAILED: the runner's package brought Qt's: $qt"
  exit 1
fi
echo "ok: no Qt package came with the runner's"

# An ordinary user, as in the classroom (and on a cluster node).
in_system useradd --create-home pupil
cat >"$system/tmp/runner.sh" <<'EOF'
set -eu
cd ~
version=$(dpkg-query -W -f='${Version}' tirhan-runner)
test "$(tirhan-sim --version)" = "tirhan-sim $version"
test -z "$(ldd "$(readlink -f "$(command -v tirhan-sim)")" | grep -i qt || true)"
tirhan-sim new --out alone.yelt --seed 7
tirhan-sim run alone.yelt --ticks 2000 --out alone-later.yelt --seed 7 --csv alone.csv --every 100
tirhan-sim sweep --ticks 500 --out alone-sweep --vary mutation-amplitude=1,5 --replicates 2 \
  --seed 3 --jobs 2 >/dev/null
echo "new, run, sweep: alone-sweep/runs.csv, $(($(wc -l <alone-sweep/runs.csv) - 1)) runs"
status=0
tirhan-sim render alone-later.yelt --out alone.bmp 2>render.err || status=$?
cat render.err
test "$status" -ne 0
test ! -e alone.bmp
grep -q 'apt install tirhan' render.err
echo "render without the desktop's package: exit $status, the package named"
EOF
echo "== tirhan-sim from the runner's package alone, as a user"
in_system runuser -u pupil -- env HOME=/home/pupil bash /tmp/runner.sh

echo "== apt install $package beside it"
before=$(in_system dpkg-query -W -f='${Package}\n' | wc -l)
# shellcheck disable=SC2086  # the options are words
in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q ${TIRHAN_APT_OPTIONS:-} "$package"
after=$(in_system dpkg-query -W -f='${Package}\n' | wc -l)
echo "packages: $before before, $after after"
in_system dpkg-query -W -f='${Package} ${Version} ${Architecture}\nDepends: ${Depends}\nRecommends: ${Recommends}\n' tirhan
in_system dpkg -L tirhan >"$work/files.txt"
check_qt_translations
cat "$work/runner-files.txt" >>"$work/files.txt"

cat >"$system/tmp/headless.sh" <<'EOF'
set -eu
cd ~
version=$(dpkg-query -W -f='${Version}' tirhan)
echo "tirhan-sim is $(command -v tirhan-sim) -> $(readlink -f "$(command -v tirhan-sim)")"
test "$(tirhan-sim --version)" = "tirhan-sim $version"
test "$(tirhan --version)" = "tirhan $version"
echo "--version: $(tirhan-sim --version); $(tirhan --version)"
tirhan-sim new --out start.yelt --seed 7
tirhan-sim run start.yelt --ticks 2000 --out later.yelt --seed 7
tirhan-sim render later.yelt --out later.bmp --underwater --danger-line
head -c 2 later.bmp | grep -q BM
echo "render: later.bmp, $(stat -c %s later.bmp) bytes"
tirhan-sim run start.yelt --ticks 2000 --out table-run.yelt --seed 7 --csv table.csv --every 100
tirhan-sim chart table.csv --out chart.png
head -c 4 chart.png | grep -q PNG
echo "chart: chart.png, $(stat -c %s chart.png) bytes, from $(($(wc -l <table.csv) - 1)) rows"
tirhan-sim sweep --ticks 500 --out sweep --vary mutation-amplitude=1,5 --replicates 2 --seed 3 \
  --jobs 2 >/dev/null
echo "sweep: sweep/runs.csv, $(($(wc -l <sweep/runs.csv) - 1)) runs"
EOF
echo "== tirhan-sim as a user"
in_system runuser -u pupil -- env HOME=/home/pupil bash /tmp/headless.sh
cp "$system/home/pupil/later.bmp" "$work/render.bmp"
cp "$system/home/pupil/chart.png" "$work/chart.png"

# The desktop program from its menu entry, on a virtual display. Xvfb and xdotool are the
# check's own tools, installed only after the programs were checked above.
echo "== the desktop program from its menu entry"
in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 install -y -q --no-install-recommends \
  xvfb xauth xdotool >"$work/test-tools.log"
cat >"$system/tmp/desktop.sh" <<'EOF'
set -u
out=/tmp/shots
mkdir -p "$out"
failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
window() {  # waits for a mapped window of the program with this title; prints its id
  local i id
  for i in $(seq 1 300); do
    id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
press() { xdotool windowfocus "$1"; sleep 0.3; xdotool key --clearmodifiers "$2"; }

exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/tirhan.desktop)
command=${exec_line//%f/}
echo "Exec line: $exec_line; started as: $command"
cd ~
$command >/tmp/shots/program.log 2>&1 &
pid=$!
if id=$(window "Ввод..."); then
  pass "the start dialog opens"
  sleep 1
  /tmp/probe --shot "$out/start-dialog.png"
  press "$id" Return
  if id=$(window "Тирхан."); then
    pass "Enter in the start dialog opens the world"
    if /tmp/probe "$out" world; then pass "the world shows with its pictures and moves"; else fail "the world"; fi
    press "$id" ctrl+h
    if help=$(window "«Тирхан» — справка"); then
      sleep 1
      pass "Ctrl+H opens the help page ($(xdotool getwindowname "$help"))"
      /tmp/probe --shot "$out/help.png"
    else
      fail "Ctrl+H opens no help page"
      /tmp/probe --shot "$out/no-help.png"
    fi
  else
    fail "no world after the start dialog"
  fi
else
  fail "no start dialog"
  /tmp/probe --shot "$out/no-start-dialog.png"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# A planet file given to the menu entry's command (as a file manager does): the world opens at
# once, the underwater world with the ground pictures too.
sed '19s/.*/1\r/' later.yelt >shown.yelt
command=${exec_line//%f/$HOME/shown.yelt}
echo "started as: $command"
$command >>/tmp/shots/program.log 2>&1 &
pid=$!
if window "Тирхан." >/dev/null && /tmp/probe "$out" planet; then
  pass "a planet given to the menu entry's command opens with its world"
else
  fail "a planet given to the menu entry's command"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $((failures > 0))
EOF
desktop_status=0
in_system runuser -u pupil -- env HOME=/home/pupil xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash /tmp/desktop.sh || desktop_status=$?
rm -rf "$work/shots"
cp -r "$system/tmp/shots" "$work/shots"
check_file_type
check_appstream

# Removing the packages leaves none of their files behind.
echo "== apt purge tirhan tirhan-runner"
in_system env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 purge -y -q tirhan tirhan-runner >/dev/null
left=$(while read -r path; do [ "$path" = /. ] || [ ! -e "$system$path" ] || [ -d "$system$path" ] || echo "$path"; done <"$work/files.txt")
if [ -n "$left" ] || [ -e "$system/usr/libexec/tirhan" ] || [ -e "$system/usr/share/tirhan" ]; then
  echo "FAILED: left behind after the purge: $left"
  exit 1
fi
echo "ok: the purge leaves none of the packages' files"

[ "$desktop_status" -eq 0 ] || { echo "FAILED: the desktop program (see $work/shots/)"; exit 1; }
check_reproducible
offline_check
echo "every check passed; screenshots in $work/shots/"
