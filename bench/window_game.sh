#!/usr/bin/env bash
# A whole game in the real window on a virtual X server of its own, played as fast as the game allows,
# once with the program's blocking waits and once with waits that poll: CPU over the game and over an
# idle spell on the table afterwards, the animations' timing, how waits end, peak RSS, and the ratios.
#   window_game.sh BUILD [IDLE_SECONDS]   (BUILD: a release build folder; idle 30 s by default)
# The polling run is the same benchmark with --poll: its waits poll, the game is unchanged.
set -uo pipefail

build=${1:?usage: $0 BUILD [IDLE_SECONDS]}
idle=${2:-30}
readonly POLL_IDLE=5  # polling burns a core whatever the state; a short spell shows it

bench=$build/bench/window_game_bench
[ -x "$bench" ] || {
  echo "window_game: $bench is missing (it needs libxtst-dev; build with cmake --build $build)" >&2
  exit 2
}

source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/xvfb_common.sh"
require_tools Xvfb xprop
start_xvfb

hz=$(getconf CLK_TCK)

run() {  # NAME IDLE [OPTION...]
  local name=$1 spell=$2 x0 x1 rc
  shift 2
  echo "==== $name"
  x0=$(cpu_ticks "$xvfb_pid")
  "$bench" --idle "$spell" --xserver "$xvfb_pid" "$@" | tee "$tmp/$name.txt"
  rc=${PIPESTATUS[0]}
  x1=$(cpu_ticks "$xvfb_pid")
  echo "the X server meanwhile: $((x1 - x0)) clock ticks = $(awk -v t=$((x1 - x0)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }') s CPU"
  [ "$rc" -eq 0 ] || { echo "window_game: $bench $* failed ($rc)" >&2; exit 1; }
  echo
}
run blocking "$idle"
run polling "$POLL_IDLE" --poll

value() { grep '^RESULT' "$tmp/$1.txt" | grep -o " $2=[^ ]*" | head -n1 | cut -d= -f2; }
echo "==== blocking against polling waits, the same game"
awk -v b="$(value blocking game_ratio)" -v s="$(value polling game_ratio)" \
    -v bi="$(value blocking idle_ratio)" -v si="$(value polling idle_ratio)" 'BEGIN {
  printf "whole game, program CPU / wall: blocking %.5f, polling %.5f: polling / blocking = %.0f\n", b, s, (b > 0 ? s / b : 0)
  printf "idle on the table, CPU / wall:  blocking %.6f, polling %.6f: polling / blocking = %.0f\n", bi, si, (bi > 0 ? si / bi : 0)
  printf "goals (blocking): game <= 0.01: %s   idle <= 0.001: %s\n", (b <= 0.01 ? "PASS" : "FAIL"), (bi <= 0.001 ? "PASS" : "FAIL")
}'
