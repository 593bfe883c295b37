#!/usr/bin/env bash
# install.sh of a folder made by offline_bundle.sh: installs @PACKAGES@ with apt from this
# folder alone, on a machine without a network. The folder is apt's only source, given in a
# private sources list with private lists and cache in a temporary folder (removed afterwards);
# the system's own sources, lists and cache stay as they are. apt's record of what was installed
# for what stays the system's, so `apt autoremove` takes the dependencies away again later.
#
# Usage: sudo bash install.sh [--simulate] [PACKAGE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(@PACKAGES@)
arch=@ARCH@

usage() {
  cat <<EOF
Usage: bash install.sh [--simulate] [PACKAGE...]
Installs ${packages[*]} (or the PACKAGEs named, of these) with apt from this folder alone: no
other package source is read and no network is needed. Run it as root.
  --simulate  shows what apt would install and installs nothing (root not needed)
EOF
}
fail() {
  echo "install.sh: $*" >&2
  exit 1
}

simulate=false
wanted=()
for arg in "$@"; do
  case $arg in
    -s | --simulate) simulate=true ;;
    -h | --help) usage && exit 0 ;;
    -*) usage >&2 && echo "install.sh: unknown option $arg" >&2 && exit 2 ;;
    *)
      if [[ " ${packages[*]} " != *" $arg "* ]]; then
        echo "install.sh: $arg is not one of this folder's packages (${packages[*]})" >&2
        exit 2
      fi
      wanted+=("$arg")
      ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || wanted=("${packages[@]}")
if ! $simulate && [ "$(id -u)" -ne 0 ]; then
  echo "install.sh: installing needs root: sudo bash $here/install.sh $*" >&2
  exit 2
fi

command -v apt-get >/dev/null || fail "no apt-get here: this folder is for Debian 12 ($arch)"
[ "$(dpkg --print-architecture)" = "$arch" ] ||
  fail "this folder is for $arch machines, this one is $(dpkg --print-architecture)"
codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
[ "$codename" = bookworm ] ||
  echo "install.sh: note: the folder is for Debian 12 (bookworm), this is ${codename:-another system}" >&2
# Every package file the index names is here and whole (apt checks the bytes too).
[ -f "$here/Packages" ] || fail "no index (Packages) in $here: make the folder again"
missing=$(cd "$here" && awk '/^Filename:/ { f = $2 } /^Size:/ { print $2, f }' Packages |
  while read -r size file; do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] || echo "  $file"
  done)
[ -z "$missing" ] || fail "files missing or cut short in $here (copy the folder again):
$missing"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
# A link without spaces in its path, since a source line cannot hold one (a stick's label can).
ln -s "$here" "$work/folder"
echo "deb [trusted=yes] file:$work/folder ./" >"$work/sources.list"
options=(-o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=-
  -o "Dir::State::lists=$work/lists" -o "Dir::Cache=$work/cache" -o Acquire::Languages=none)

apt-get "${options[@]}" -q --error-on=any update >"$work/update.log" 2>&1 ||
  fail "apt cannot read the index of $here:
$(cat "$work/update.log")"
install=(install -y)
$simulate && install+=(--simulate)
if ! apt-get "${options[@]}" "${install[@]}" "${wanted[@]}"; then
  fail "apt could not install ${wanted[*]} from $here alone; what is missing is said above.
The folder holds what a minimal Debian 12 ($arch) lacks: make it again with
scripts/offline_bundle.sh on a machine with a network, for this system."
fi
$simulate || dpkg-query -W -f='installed: ${Package} ${Version}\n' "${wanted[@]}"
