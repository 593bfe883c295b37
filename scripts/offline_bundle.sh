#!/usr/bin/env bash
# Makes a folder to install the Debian packages from on a machine without a network: the
# packages themselves, every package they need that a minimal Debian 12 (debootstrap's minbase)
# lacks, a local repository index (dpkg-scanpackages) and the folder's own install.sh
# (scripts/offline_install.sh), which installs from the folder alone. Copy the folder to a stick
# or archive it; on the target: sudo bash DIR/install.sh.
#
# The baseline, the packages a minimal system already has, is worked out from the archive the way
# debootstrap --variant=minbase chooses them (every package of priority required, apt and
# usr-is-merged, with their dependencies, at the release's versions), with apt and a private
# state: no root needed and nothing of this machine's apt state touched. TIRHAN_BUNDLE_BASE=ROOT
# takes the dpkg status of a system in folder ROOT as the baseline instead.
#
# Usage: offline_bundle.sh [--no-install-recommends] DIR [DEB...]
#   Without DEBs it builds the two packages (scripts/package.sh). DIR must be new, empty or an
#   earlier such folder (which is then made again). The packages' Recommends come along, as apt
#   installs them, unless --no-install-recommends. TIRHAN_MIRROR and TIRHAN_SECURITY_MIRROR name
#   other Debian mirrors; TIRHAN_BUNDLE_SOURCES replaces the sources.list lines altogether.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mirror=${TIRHAN_MIRROR:-http://deb.debian.org/debian}
security=${TIRHAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

usage() {
  cat <<EOF
Usage: offline_bundle.sh [--no-install-recommends] DIR [DEB...]
Makes folder DIR with the packages DEB (without them: the project's, built), every package they
need that a minimal Debian 12 lacks, an index of them and install.sh, which installs them from
the folder alone on a machine without a network.
EOF
}
refuse() {
  echo "offline_bundle.sh: $*" >&2
  exit 2
}

recommends=true
while [ $# -gt 0 ]; do
  case $1 in
    --no-install-recommends) recommends=false ;;
    -h | --help) usage && exit 0 ;;
    --) shift && break ;;
    -*) usage >&2 && refuse "unknown option $1" ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 1 ] || { usage >&2 && refuse "no folder given"; }
dir=$1
shift
given=("$@")
for deb in "${given[@]}"; do
  dpkg-deb -f "$deb" Package >/dev/null 2>&1 || refuse "$deb is no Debian package"
done
if [ -e "$dir" ] && { [ ! -d "$dir" ] || [ -n "$(ls -A "$dir")" ]; } &&
  { [ ! -f "$dir/install.sh" ] || [ ! -f "$dir/Packages" ]; }; then
  refuse "$dir exists and is no such folder: give a new or empty one"
fi
[ -n "${TIRHAN_BUNDLE_BASE:-}" ] && [ ! -f "$TIRHAN_BUNDLE_BASE/var/lib/dpkg/status" ] &&
  refuse "TIRHAN_BUNDLE_BASE: no dpkg status in $TIRHAN_BUNDLE_BASE"
if [ ${#given[@]} -eq 0 ]; then
  built=$(bash "$root/scripts/package.sh" | tail -n 2)
  mapfile -t given <<<"$built"
fi
debs=()
for deb in "${given[@]}"; do debs+=("$(realpath "$deb")"); done
arch=$(dpkg --print-architecture)
for deb in "${debs[@]}"; do
  a=$(dpkg-deb -f "$deb" Architecture)
  [ "$a" = all ] || arch=$a
done

# A private apt: its own configuration, sources, lists, cache and dpkg status, in a folder of its
# own, so that neither this machine's apt settings (preferences, hooks) nor its state enter; only
# its proxies, if any, carry over. The downloads run as _apt when this runs as root, so the
# folder is readable to all.
proxy_http='' proxy_https=''
eval "$(apt-config shell proxy_http Acquire::http::Proxy proxy_https Acquire::https::Proxy)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/etc/apt.conf.d" "$work/etc/preferences.d" "$work/state/lists/partial" \
  "$work/cache/archives/partial"
cat >"$work/apt.conf" <<EOF
Dir::Etc "$work/etc";
Dir::Etc::trustedparts "/etc/apt/trusted.gpg.d";
EOF
[ -z "$proxy_http" ] || echo "Acquire::http::Proxy \"$proxy_http\";" >>"$work/apt.conf"
[ -z "$proxy_https" ] || echo "Acquire::https::Proxy \"$proxy_https\";" >>"$work/apt.conf"
export APT_CONFIG=$work/apt.conf
if [ -n "${TIRHAN_BUNDLE_SOURCES:-}" ]; then
  printf '%s\n' "$TIRHAN_BUNDLE_SOURCES" >"$work/sources.list"
  cp "$work/sources.list" "$work/base.list"
else
  signed=
  [ -f "$keyring" ] && signed="[signed-by=$keyring] "
  printf 'deb %s%s bookworm main\n' "$signed" "$mirror" >"$work/base.list"
  cat "$work/base.list" - >"$work/sources.list" <<EOF
deb $signed$mirror bookworm-updates main
deb $signed$security bookworm-security main
EOF
fi
: >"$work/empty-status"
# with SOURCES STATUS: apt-get's options for those sources and that dpkg status.
apt_options() {
  printf '%s\n' -o "Dir::Etc::sourcelist=$1" -o Dir::Etc::sourceparts=- \
    -o "Dir::State=$work/state" -o "Dir::State::status=$2" -o "Dir::Cache=$work/cache" \
    -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" -o Acquire::Languages=none \
    -o "APT::Install-Recommends=$recommends" -o APT::Install-Suggests=false -o Dpkg::Use-Pty=0
}
mapfile -t full < <(apt_options "$work/sources.list" "$work/status")
mapfile -t base < <(apt_options "$work/base.list" "$work/empty-status")

echo "== the package lists"
apt-get "${full[@]}" -q --error-on=any update

echo "== the baseline: a minimal Debian 12"
if [ -n "${TIRHAN_BUNDLE_BASE:-}" ]; then
  cp "$TIRHAN_BUNDLE_BASE/var/lib/dpkg/status" "$work/status"
  echo "the dpkg status of $TIRHAN_BUNDLE_BASE"
else
  # debootstrap's choice for minbase: priority required, apt, and usr-is-merged where the
  # release has it (debootstrap merges /usr itself).
  mapfile -t chosen < <(apt-cache "${base[@]}" dumpavail |
    awk '/^Package:/ { p = $2 } /^Priority: required$/ { print p }' | LC_ALL=C sort -u)
  chosen+=(apt)
  apt-cache "${base[@]}" show usr-is-merged >/dev/null 2>&1 && chosen+=(usr-is-merged)
  mapfile -t installed < <(apt-get "${base[@]}" -s install --no-install-recommends "${chosen[@]}" |
    awk '$1 == "Inst" { print $2 "=" substr($3, 2) }')
  [ ${#installed[@]} -gt 0 ] || refuse "the archive gives no minimal system"
  apt-cache "${base[@]}" show "${installed[@]}" |
    awk '{ print } /^Package:/ { print "Status: install ok installed" }' >"$work/status"
  echo "${#installed[@]} packages, as debootstrap --variant=minbase installs them"
fi

echo "== the packages a minimal Debian 12 lacks"
if ! apt-get "${full[@]}" -s install "${debs[@]}" >"$work/resolved.log" 2>&1; then
  cat "$work/resolved.log" >&2
  echo "offline_bundle.sh: apt cannot install the packages on a minimal Debian 12 (above)" >&2
  exit 1
fi
own=" $(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | tr '\n' ' ')"
# "Inst NAME [OLD] (VERSION ARCHIVE [ARCH])": the version is the word after "(".
mapfile -t needed < <(awk -v own="$own" '$1 == "Inst" && index(own, " " $2 " ") == 0 {
  for (i = 3; i <= NF; i++) if (substr($i, 1, 1) == "(") { print $2 "=" substr($i, 2); break } }' \
  "$work/resolved.log")
echo "${#needed[@]} packages to fetch"
mkdir -p "$work/debs"
[ "$(id -u)" -ne 0 ] || chown _apt "$work/debs" 2>/dev/null || true
[ ${#needed[@]} -eq 0 ] || (cd "$work/debs" && apt-get "${full[@]}" -q download "${needed[@]}")

rm -rf "$dir/debs" "$dir/Packages" "$dir/Release" "$dir/install.sh" "$dir/README.txt"
mkdir -p "$dir/debs"
shopt -s nullglob
cp "$work/debs/"*.deb "$dir/debs/"
for deb in "${debs[@]}"; do
  version=$(dpkg-deb -f "$deb" Version)
  name=$(dpkg-deb -f "$deb" Package)_${version#*:}_$(dpkg-deb -f "$deb" Architecture).deb
  cp "$deb" "$dir/debs/$name"
done
# The index, and a Release beside it that names it, so that apt looks for no other form of it.
# (dpkg-scanpackages warns of the override file it is not given.)
(cd "$dir" && dpkg-scanpackages debs /dev/null 2>"$work/scan.log" >Packages)
grep -v '^dpkg-scanpackages: warning:' "$work/scan.log" || true
{
  echo "Date: $(LC_ALL=C date -u -R)"
  echo "Architectures: $arch"
  echo "SHA256:"
  echo " $(sha256sum "$dir/Packages" | cut -d ' ' -f 1) $(stat -c %s "$dir/Packages") Packages"
} >"$dir/Release"
names=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | tr '\n' ' ')
names=${names% }
sed -e "s/@PACKAGES@/$names/" -e "s/@ARCH@/$arch/" "$root/scripts/offline_install.sh" \
  >"$dir/install.sh"
chmod 755 "$dir/install.sh"
count=$(grep -c '^Package:' "$dir/Packages")
cat >"$dir/README.txt" <<EOF
$names for Debian 12 (bookworm, $arch), to install without a network.

This folder holds the packages and the $((count - ${#debs[@]})) packages they need that a minimal
Debian 12 lacks, with an index of them. On the machine, as root:

    bash install.sh              # installs $names
    bash install.sh --simulate   # shows what it would install

install.sh installs with apt from this folder alone: it reads no other package source, needs no
network and leaves the system's package sources as they are.
Made on $(date -u +%Y-%m-%d) from these package sources:
$(sed 's/^/    /' "$work/sources.list")
EOF
echo "$dir: $count packages ($names and $((count - ${#debs[@]})) they need), $(du -sh "$dir" | cut -f1)"
