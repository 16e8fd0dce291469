#!/usr/bin/env bash
# Installs what is missing, builds, and then plays or tests.
#   ./setup.sh play   release build, then start the game
#   ./setup.sh test   release build, every test, then the tests again with the sanitizers
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
case "$mode" in play | test) ;; *) echo "usage: $0 play|test" >&2; exit 2 ;; esac

packages=(build-essential cmake pkg-config libsdl2-dev libxrandr-dev libwayland-dev libfreetype-dev
  libfontconfig-dev fonts-liberation2 libcairo2-dev googletest libgtest-dev)
[ "$mode" = test ] && packages+=(xvfb xauth xdotool x11-utils x11-xserver-utils openbox mutter weston sway dbus-daemon
  procps desktop-file-utils appstream dpkg-dev lintian valgrind libxtst-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
on=$([ "$mode" = test ] && echo ON || echo OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLU_TESTS="$on" -DKOLU_BENCH="$on" >/dev/null
cmake --build build -j"$jobs"

if [ "$mode" = play ]; then
  exec ./build/src/kolu
fi

ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKOLU_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
