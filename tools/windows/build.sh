#!/usr/bin/env bash
# The Windows program, cross-built here (./setup.sh windows): installs what is missing, cross-builds the
# libraries (tools/windows/cross_libraries.sh, kept in a cache), builds build-windows/kolu.exe with its
# tests and what a player downloads (build-windows/kolu-VERSION-windows-x64.zip and
# kolu-VERSION-setup.exe, data/windows), and runs the tests under Wine in a Wine prefix of the build's own.
# Settings (environment):
#   KOLU_WERROR=1        a compiler warning fails the build
#   KOLU_WINDOWS_TESTS=0 build only
#   and those of tools/windows/cross_libraries.sh (KOLU_WINDOWS_CACHE, KOLU_JOBS)
set -euo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
cd "$(dirname "$0")/../.."

packages=(build-essential cmake pkg-config g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 wine wine64 googletest fonts-liberation2 nsis zip)
# The tests under Wine: unpacking the packages, a virtual X server with a window manager, reading windows
# and typing into them (the German layout), and xpixel (built for this machine) to read the screen.
[ "${KOLU_WINDOWS_TESTS:-1}" = 0 ] || packages+=(unzip xvfb openbox xdotool x11-utils x11-xkb-utils libx11-dev)
. tools/install_missing.sh
install_missing "${packages[@]}"

prefix=$(bash tools/windows/cross_libraries.sh | tail -n1)
werror=$([ "${KOLU_WERROR:-0}" = 1 ] && echo ON || echo OFF)
jobs=${KOLU_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The build draws the icon with the program's own code under Wine: its prefix is the build's, made once.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# CMake keeps what pkg-config found: libraries built anew elsewhere (another cache) need a fresh configure.
if [ "$(cat build-windows/libraries 2>/dev/null)" != "$prefix" ]; then
  rm -rf build-windows/CMakeCache.txt build-windows/CMakeFiles
fi
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw64.cmake -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DKOLU_TESTS=ON -DKOLU_WERROR="$werror" >/dev/null
echo "$prefix" >build-windows/libraries
cmake --build build-windows -j"$jobs"
[ "${KOLU_WINDOWS_TESTS:-1}" = 0 ] && exit 0
ctest --test-dir build-windows --output-on-failure -j"$jobs"
exit
}
