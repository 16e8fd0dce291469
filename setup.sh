#!/usr/bin/env bash
# Installs what is missing, builds, and then plays or tests.
#   ./setup.sh play   release build, then start the game
#   ./setup.sh test   release build, every test, then the tests again with the sanitizers
#   ./setup.sh package the Debian packages, by dpkg-buildpackage from debian/, into the folder above this one
#   ./setup.sh matrix the distribution matrix: "test" here, then in Debian 13 and testing roots (tests/distros)
#   ./setup.sh windows the Windows program, cross-built, and its tests under Wine (tools/windows/build.sh)
# Settings (environment), for CI and the distribution matrix:
#   KOLU_SDL=sdl2-compat  SDL 2's interface over SDL 3 (Debian 13's libsdl2-compat-dev) instead of SDL 2
#   KOLU_SANITIZERS=0     test: without the pass with the sanitizers
#   KOLU_WERROR=1         a compiler warning fails the build
set -euo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
cd "$(dirname "$0")"

mode=${1:-play}
case "$mode" in
  play | test | package) ;;
  matrix) exec bash tests/distros/matrix.sh ;;
  windows) exec bash tools/windows/build.sh ;;
  *) echo "usage: $0 play|test|package|matrix|windows" >&2; exit 2 ;;
esac
case "${KOLU_SDL:=sdl2}" in
  sdl2) sdl_package=libsdl2-dev ;;
  sdl2-compat) sdl_package=libsdl2-compat-dev ;;
  *) echo "$0: KOLU_SDL is sdl2 or sdl2-compat, not $KOLU_SDL" >&2; exit 2 ;;
esac
werror=$([ "${KOLU_WERROR:-0}" = 1 ] && echo ON || echo OFF)

packages=(build-essential cmake pkgconf "$sdl_package" libx11-dev libxrandr-dev libwayland-dev libfreetype-dev
  libfontconfig-dev fonts-liberation2 libcairo2-dev googletest libgtest-dev)
[ "$mode" = test ] && packages+=(xvfb xauth xdotool x11-utils x11-xserver-utils openbox mutter weston sway dbus-daemon
  procps desktop-file-utils appstream dpkg-dev debhelper lintian valgrind libxtst-dev)
# dpkg-buildpackage with debian/'s Build-Depends, which the list above holds: debhelper brings file and
# the rest of what it runs.
[ "$mode" = package ] && packages+=(dpkg-dev debhelper)
# As on many X11 desktops: a libdbus that finds no session bus starts one through the X display.
[ "$mode" = test ] && packages+=(dbus-x11)
# Two real RandR outputs, which Xvfb cannot give: Xorg with its dummy driver.
[ "$mode" = test ] && packages+=(xserver-xorg-core xserver-xorg-video-dummy)

. tools/install_missing.sh
install_missing "${packages[@]}"
# A mutter without a nested mode (50 on) is tested headless, through its development kit's viewer.
if [ "$mode" = test ] && ! mutter --help 2>&1 | grep -q -e '--nested'; then
  install_missing mutter-dev-bin pipewire wireplumber
fi

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$mode" = package ]; then
  dpkg-buildpackage -us -uc -b -j"$jobs"
  echo "The packages, beside this folder:"
  ls -1 ../kolu_*.deb ../kolu-dbgsym_*.deb ../kolu_*.changes
  exit
fi
on=$([ "$mode" = test ] && echo ON || echo OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLU_TESTS="$on" -DKOLU_BENCH="$on" -DKOLU_WERROR="$werror" >/dev/null
cmake --build build -j"$jobs"

if [ "$mode" = play ]; then
  exec ./build/src/kolu
fi

# A real-window test shares the machine with the whole suite; one that fails is run once more (its first
# failure stays in the log), so a desktop slowed by a busy machine fails nothing, while a fault fails twice.
retry=(--repeat until-pass:2)
# Whatever a pass starts carries a mark of it in its environment: a process still marked once the pass
# is over (a desktop's bus, a test killed at its time limit) outlived its test, is named and ended, and
# fails the run.
suite() {
  local mark="KOLU_SUITE_PASS=$$.$1" rc=0 f p left=""
  # --timeout: the limit of a test that sets none of its own.
  env "$mark" ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 600 "${retry[@]}" || rc=$?
  sleep 1
  for f in $(grep -lsxzF "$mark" /proc/[0-9]*/environ); do
    p=${f#/proc/} p=${p%/environ}
    left+=" $p"
  done
  for p in $left; do
    echo "suite $1: left running: $p $(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline")"
    kill -KILL "$p" 2>/dev/null
  done
  if [ -n "$left" ]; then
    echo "suite $1: FAILED, $(wc -w <<<"$left") process(es) left running"
    rc=1
  else
    echo "suite $1: no process it started is left running"
  fi
  return "$rc"
}
suite build
[ "${KOLU_SANITIZERS:-1}" = 0 ] && exit 0
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKOLU_SANITIZE=ON -DKOLU_WERROR="$werror" >/dev/null
cmake --build build-asan -j"$jobs"
suite build-asan
exit
}
