#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet; quick when nothing
# is missing. Uses sudo when not run as root.
set -euo pipefail

# Qt 6, with Qt Charts for the observation window's charts (its CMake package needs the OpenGL
# files, which Debian only recommends) and Qt Svg to save them as SVG; QMediaPlayer needs both
# GStreamer plug-in sets at run time; the real-window test runs on a virtual X display, with and
# without a window manager (openbox), drives the program with keys (xdotool), reads its window
# titles (xprop, in x11-utils) and plays sound into a PulseAudio null sink; its pictures are judged
# by the tests' own probe (Qt). The Debian package is made with dpkg-shlibdeps (dpkg-dev), which
# reads the programs' types with file; the installed menu entry is checked with
# desktop-file-validate, the software centres' entry with appstreamcli (appstream), the file type
# of planets with xdg-mime (xdg-utils, which reads it with libfile-mimeinfo-perl) on the databases
# of shared-mime-info and desktop-file-utils; the PNG icons are made from their SVG with
# rsvg-convert (librsvg2-bin). The runner reads its command line with cxxopts (header-only). A lab's
# shards run at once through GNU parallel (scripts/lab_parallel.sh). The English catalogue is made
# and checked with Qt's lrelease and lupdate (qt6-l10n-tools), found by CMake through Qt's
# LinguistTools package (qt6-tools-dev).
packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev libcxxopts-dev
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core xvfb xauth openbox xdotool x11-utils pulseaudio pulseaudio-utils
  dpkg-dev file desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl shared-mime-info
  librsvg2-bin parallel qt6-l10n-tools qt6-tools-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing Debian packages: ${missing[*]}" >&2
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
