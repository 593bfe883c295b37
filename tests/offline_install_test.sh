#!/usr/bin/env bash
# The folder for installing without a network, made and used with neither root nor a network:
# offline_bundle.sh against a small archive of made-up packages of its own (a file: repository:
# a base of priority required, libraries, one unrelated), and the folder's install.sh: its
# arguments and the apt options it gives (to a recording apt-get), and the real apt-get
# simulating the install on this machine from the folder alone: the whole folder, one without
# Recommends, and one made for a system that has a library this one lacks.
# apt runs with a configuration of the test's own, so no hook or setting of this machine enters.
#
# Usage: offline_install_test.sh SOURCE_DIR WORK
set -uo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work/empty/apt.conf.d" "$work/empty/preferences.d"
bundle_script=$src/scripts/offline_bundle.sh
arch=$(dpkg --print-architecture)
printf 'Dir::Etc "%s";\nDir::Etc::main "/dev/null";\nAPT::Install-Recommends "true";\n' "$work/empty" >"$work/apt.conf"
export APT_CONFIG=$work/apt.conf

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

# make_deb FILE NAME VERSION PRIORITY [DEPENDS [RECOMMENDS]]: a made-up package with no files.
make_deb() {
  local tree=$work/trees/$2
  mkdir -p "$tree/DEBIAN"
  {
    printf 'Package: %s\nVersion: %s\nArchitecture: %s\nPriority: %s\n' "$2" "$3" "$arch" "$4"
    printf 'Maintainer: Test <test@example.org>\nDescription: made-up package %s\n' "$2"
    [ -z "${5:-}" ] || echo "Depends: $5"
    [ -z "${6:-}" ] || echo "Recommends: $6"
  } >"$tree/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$tree" "$1" >/dev/null
}
# The archive: a base of priority required (apt among it, and a tool that brings a library of
# no priority), two libraries the programs need, one they recommend and one nobody needs. Its
# libc6 stands for the system's; this machine has a real one, so the simulated install is
# satisfied by it.
archive=$work/archive
mkdir -p "$archive"
make_deb "$archive/libc6.deb" libc6 2.36-9 required
make_deb "$archive/tool.deb" tirhan-test-base-tool 1.0 required tirhan-test-base-lib
make_deb "$archive/base-lib.deb" tirhan-test-base-lib 1.0 optional
make_deb "$archive/apt.deb" apt 2.6.1 important libc6
make_deb "$archive/lib.deb" tirhan-test-lib 1.0 optional libc6
make_deb "$archive/more.deb" tirhan-test-more 1.0 optional tirhan-test-lib
make_deb "$archive/extra.deb" tirhan-test-extra 1.0 optional
make_deb "$archive/unrelated.deb" tirhan-test-unrelated 1.0 optional libc6
(cd "$archive" && dpkg-scanpackages . /dev/null >Packages 2>/dev/null)
export TIRHAN_BUNDLE_SOURCES="deb [trusted=yes] file:$archive ./"
# The programs, at an epoch above any real version of them.
make_deb "$work/runner.deb" tirhan-runner 99:1.0 optional libc6
make_deb "$work/desktop.deb" tirhan 99:1.0 optional \
  "tirhan-runner (= 99:1.0), tirhan-test-more, libc6" tirhan-test-extra
programs=("$work/runner.deb" "$work/desktop.deb")

bundled() { awk '/^Package:/ { print $2 }' "$1/Packages" | LC_ALL=C sort | tr '\n' ' '; }

echo "== offline_bundle.sh refuses what it cannot use"
mkdir -p "$work/papers"
echo notes >"$work/papers/notes.txt"
echo "no package" >"$work/not.deb"
while IFS='|' read -r what expected args; do
  # shellcheck disable=SC2086  # the arguments are words
  bash "$bundle_script" $args >"$work/refused.out" 2>&1
  status=$?
  check "$what: exit $expected (was $status)" test "$status" = "$expected"
  check "$what: says why" test -s "$work/refused.out"
done <<EOF
no folder|2|
an unknown option|2|--fast $work/b
a file that is no package|2|$work/new $work/not.deb
a folder with other files|2|$work/papers ${programs[*]}
EOF
check "a folder with other files is left as it was" test "$(ls -A "$work/papers")" = notes.txt
check "no folder is made for a refused package" test ! -e "$work/new"

echo "== offline_bundle.sh against the archive"
bundle=$work/bundle
if bash "$bundle_script" "$bundle" "${programs[@]}" >"$work/bundle.log" 2>&1; then
  pass "offline_bundle.sh makes $bundle"
else
  cat "$work/bundle.log"
  fail "offline_bundle.sh (the rest needs its folder)"
  exit 1
fi
check "the folder holds the programs, what they need and recommend beyond the base, nothing else" \
  test "$(bundled "$bundle")" = "tirhan tirhan-runner tirhan-test-extra tirhan-test-lib tirhan-test-more "
check "every package the index names is in the folder" \
  test -z "$(cd "$bundle" && awk '/^Filename:/ { print $2 }' Packages | while read -r f; do
    [ -f "$f" ] || echo "$f"; done)"
check "install.sh is executable and installs the programs by name" \
  grep -qx 'packages=(tirhan-runner tirhan)' "$bundle/install.sh"
check "install.sh is for this machine's architecture" grep -qx "arch=$arch" "$bundle/install.sh"
check "README.txt says how to install" grep -q 'bash install.sh' "$bundle/README.txt"
check "the last line names the folder, its packages and its size" \
  grep -Eq "^$bundle: 5 packages .*, [0-9.]+[KMG]$" "$work/bundle.log"
bash "$bundle_script" "$bundle" "${programs[@]}" >"$work/again.log" 2>&1
check "made again in the same folder: the same packages" \
  test "$(bundled "$bundle")" = "tirhan tirhan-runner tirhan-test-extra tirhan-test-lib tirhan-test-more "
bash "$bundle_script" --no-install-recommends "$work/lean" "${programs[@]}" >"$work/lean.log" 2>&1
check "--no-install-recommends leaves the recommended package out" \
  test "$(bundled "$work/lean")" = "tirhan tirhan-runner tirhan-test-lib tirhan-test-more "
make_deb "$work/uses-base.deb" tirhan-test-user 1.0 optional "tirhan-test-base-lib, tirhan-test-lib"
bash "$bundle_script" "$work/based" "$work/uses-base.deb" >"$work/based.log" 2>&1
check "a library the base's tools bring along counts as the base's" \
  test "$(bundled "$work/based")" = "tirhan-test-lib tirhan-test-user "
# A given system as the baseline: what it has already is left out.
mkdir -p "$work/system/var/lib/dpkg"
awk -v RS= -v ORS='\n\n' '/^Package: (libc6|apt|tirhan-test-lib)\n/' "$archive/Packages" |
  sed '/^Package:/a Status: install ok installed' >"$work/system/var/lib/dpkg/status"
TIRHAN_BUNDLE_BASE=$work/system bash "$bundle_script" "$work/onbase" "${programs[@]}" \
  >"$work/onbase.log" 2>&1
check "TIRHAN_BUNDLE_BASE: what that system has is left out" \
  test "$(bundled "$work/onbase")" = "tirhan tirhan-runner tirhan-test-extra tirhan-test-more "

echo "== install.sh: its arguments and apt options (a recording apt-get)"
fake=$work/fake-bin
mkdir -p "$fake"
cat >"$fake/apt-get" <<'EOF'
#!/usr/bin/env bash
# Records its arguments, one call a line, and the sources list it was given.
echo "$*" >>"$RECORD/calls"
for a in "$@"; do
  case $a in
    Dir::Etc::sourcelist=*) cat "${a#*=}" >>"$RECORD/sources" ;;
    Dir::State::lists=* | Dir::Cache=*) echo "${a#*=}" >>"$RECORD/folders" ;;
  esac
done
[ -z "${FAKE_FAIL:-}" ] || [[ " $* " != *" install "* ]]
EOF
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$fake/id"
printf '#!/bin/sh\necho installed: made-up\n' >"$fake/dpkg-query"
chmod +x "$fake"/*
# run_install UID ARGS...: install.sh with the recording apt-get; its output in $work/run/.
run_install() {
  local uid=$1
  shift
  rm -rf "$work/run"
  mkdir -p "$work/run"
  RECORD=$work/run FAKE_UID=$uid PATH=$fake:$PATH bash "$bundle/install.sh" "$@" \
    >"$work/run/out" 2>"$work/run/err"
  echo $? >"$work/run/status"
}
ran() { test "$(cat "$work/run/status")" = "$1"; }
while IFS='|' read -r what uid expected says args; do
  # shellcheck disable=SC2086  # the arguments are words
  run_install "$uid" $args
  check "$what: exit $expected (was $(cat "$work/run/status"))" ran "$expected"
  check "$what: says \"$says\"" grep -q -- "$says" "$work/run/out" "$work/run/err"
  if [ "$expected" = 2 ]; then check "$what: apt is not called" test ! -e "$work/run/calls"; fi
done <<'EOF'
--help|1000|0|Usage: bash install.sh|--help
an unknown option|0|2|unknown option --force|--force
a package not of the folder|0|2|tirhan-test-lib is not one of this folder's packages|tirhan-test-lib
not root|1000|2|installing needs root|
EOF

run_install 1000 --simulate
check "--simulate as a user: exit 0" ran 0
check "--simulate: the lists read, then the programs' install simulated" \
  test "$(sed 's/.* \(update\)$/\1/; s/.* \(install .*\)/\1/' "$work/run/calls" | tr '\n' '|')" = \
  "update|install -y --simulate tirhan-runner tirhan|"
check "every apt call has the private sources list and no sources parts" \
  test "$(grep -c -- '-o Dir::Etc::sourcelist=.* -o Dir::Etc::sourceparts=- ' "$work/run/calls")" = 2
source_line=$(head -n 1 "$work/run/sources")
check "the one source is the folder, trusted, as a flat file: repository" \
  test "$(sort -u "$work/run/sources")" = "$source_line" -a \
  "$(sed 's|^deb \[trusted=yes\] file:\(.*\)/folder \./$|ok|' <<<"$source_line")" = ok
private=$(sed 's|^deb \[trusted=yes\] file:\(.*\)/folder \./$|\1|' <<<"$source_line")
check "lists and cache are private, beside the sources list" \
  test "$(sort -u "$work/run/folders" | tr '\n' ' ')" = "$private/cache $private/lists "
check "the private folder is gone afterwards" test ! -e "$private"
run_install 0 tirhan-runner
check "as root, one package named: exit 0, that one installed for real" \
  test "$(cat "$work/run/status")" = 0 -a "$(tail -n 1 "$work/run/calls" |
    sed 's/.* install /install /')" = "install -y tirhan-runner"
FAKE_FAIL=1 run_install 0
check "apt failing: exit 1, and install.sh says the folder lacks something" \
  test "$(cat "$work/run/status")" = 1 -a -n "$(grep 'could not install' "$work/run/err")"

# A folder with a package cut short, one with its index gone.
cp -r "$bundle" "$work/cut"
lib=$(cd "$work/cut" && ls debs/tirhan-test-lib_*.deb)
truncate -s -10 "$work/cut/$lib"
cp -r "$bundle" "$work/noindex"
rm "$work/noindex/Packages"
for case in "cut|$lib" "noindex|no index"; do
  folder=${case%%|*} says=${case#*|}
  rm -rf "$work/run" && mkdir -p "$work/run"
  RECORD=$work/run FAKE_UID=0 PATH=$fake:$PATH bash "$work/$folder/install.sh" \
    >"$work/run/out" 2>"$work/run/err"
  status=$?
  check "$folder: exit 1 (was $status), naming \"$says\", apt not called" \
    test "$status" = 1 -a ! -e "$work/run/calls" -a -n "$(grep -F -- "$says" "$work/run/err")"
done

echo "== install.sh --simulate with apt itself, from the folder alone"
bash "$bundle/install.sh" --simulate >"$work/simulate.out" 2>&1
status=$?
check "the whole folder: exit 0 (was $status)" test "$status" = 0
check "apt would install the programs and the libraries from the folder, nothing else" \
  test "$(awk '$1 == "Inst" { print $2 }' "$work/simulate.out" | LC_ALL=C sort | tr '\n' ' ')" = \
  "tirhan tirhan-runner tirhan-test-extra tirhan-test-lib tirhan-test-more "
bash "$work/lean/install.sh" --simulate >"$work/lean-simulate.out" 2>&1
status=$?
check "a folder without Recommends, where apt installs them: exit 0 (was $status), the rest installed" \
  test "$status" = 0 -a "$(awk '$1 == "Inst" { print $2 }' "$work/lean-simulate.out" |
    LC_ALL=C sort | tr '\n' ' ')" = "tirhan tirhan-runner tirhan-test-lib tirhan-test-more "
# A folder made for a system that has a library this one lacks: apt names it, install.sh says
# what to do.
cp -r "$work/onbase" "$work/lacking"
bash "$work/lacking/install.sh" --simulate >"$work/lacking.out" 2>&1
status=$?
check "a library missing: exit 1 (was $status)" test "$status" = 1
check "a library missing: apt names it" grep -q 'tirhan-test-lib' "$work/lacking.out"
check "a library missing: install.sh says to make the folder again" \
  grep -q 'make it again with' "$work/lacking.out"
check "a library missing: apt would install nothing" test -z "$(grep '^Inst' "$work/lacking.out")"

echo "$failures failures"
exit $((failures > 0))
