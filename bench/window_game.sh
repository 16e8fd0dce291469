#!/usr/bin/env bash
# A whole game in the real window on a virtual X server of its own, played as fast as the game allows,
# once with the program's blocking waits and once with waits that poll: CPU over the game and over an
# idle spell on the table afterwards, the animations' timing, how waits end, peak RSS, and the ratios;
# then the blocking run again with the window at scale 2, beside the first.
#   window_game.sh BUILD [IDLE_SECONDS]   (BUILD: a release build folder; idle 30 s by default)
# The polling run is the same benchmark with --poll: its waits poll, the game is unchanged. The screen,
# 1920 x 1600, holds the window at either scale.
set -uo pipefail

build=${1:?usage: $0 BUILD [IDLE_SECONDS]}
idle=${2:-30}
readonly POLL_IDLE=5  # polling burns a core whatever the state; a short spell shows it

bench=$build/bench/window_game_bench
[ -x "$bench" ] || {
  echo "window_game: $bench is missing (it needs libxtst-dev; build with cmake --build $build)" >&2
  exit 2
}

SW=1920 SH=1600
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/xvfb_common.sh"
require_tools Xvfb xprop
start_xvfb

hz=$(getconf CLK_TCK)

run() {  # NAME SCALE IDLE [OPTION...]
  local name=$1 scale=$2 spell=$3 x0 x1 rc
  shift 3
  echo "==== $name"
  x0=$(cpu_ticks "$xvfb_pid")
  # The benchmark gives up on a stage by itself; this is for a program that no longer answers at all.
  KOLU_SCALE=$scale timeout --kill-after=5 $((spell + 300)) "$bench" --idle "$spell" --xserver "$xvfb_pid" "$@" |
    tee "$tmp/$name.txt"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 124 ] && echo "window_game: $name still ran $((spell + 300)) s after its start" >&2
  x1=$(cpu_ticks "$xvfb_pid")
  echo "the X server meanwhile: $((x1 - x0)) clock ticks = $(awk -v t=$((x1 - x0)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }') s CPU"
  [ "$rc" -eq 0 ] || { echo "window_game: $bench $* failed ($rc)" >&2; exit 1; }
  echo
}
unset GDK_SCALE
run blocking 1 "$idle"
run polling 1 "$POLL_IDLE" --poll
run blocking-2x 2 "$idle"

value() { grep '^RESULT' "$tmp/$1.txt" | grep -o " $2=[^ ]*" | head -n1 | cut -d= -f2; }
echo "==== blocking against polling waits, the same game"
awk -v b="$(value blocking game_ratio)" -v s="$(value polling game_ratio)" \
    -v bi="$(value blocking idle_ratio)" -v si="$(value polling idle_ratio)" 'BEGIN {
  printf "whole game, program CPU / wall: blocking %.5f, polling %.5f: polling / blocking = %.0f\n", b, s, (b > 0 ? s / b : 0)
  printf "idle on the table, CPU / wall:  blocking %.6f, polling %.6f: polling / blocking = %.0f\n", bi, si, (bi > 0 ? si / bi : 0)
  printf "goals (blocking): game <= 0.01: %s   idle <= 0.001: %s\n", (b <= 0.01 ? "PASS" : "FAIL"), (bi <= 0.001 ? "PASS" : "FAIL")
}'
echo
echo "==== scale 1 against scale 2, blocking waits, the same game"
awk -v g1="$(value blocking game_ratio)" -v g2="$(value blocking-2x game_ratio)" \
    -v i1="$(value blocking idle_ratio)" -v i2="$(value blocking-2x idle_ratio)" \
    -v r1="$(value blocking peak_rss_mb)" -v r2="$(value blocking-2x peak_rss_mb)" \
    -v s1="$(value blocking game_server_ms)" -v s2="$(value blocking-2x game_server_ms)" 'BEGIN {
  printf "whole game, program CPU / wall: 1x %.5f, 2x %.5f: 2x / 1x = %.2f\n", g1, g2, (g1 > 0 ? g2 / g1 : 0)
  printf "whole game, X server CPU:      1x %.0f ms, 2x %.0f ms\n", s1, s2
  printf "idle on the table, CPU / wall:  1x %.6f, 2x %.6f\n", i1, i2
  printf "peak RSS of the program:        1x %.1f MB, 2x %.1f MB\n", r1, r2
  printf "goals (2x): game <= 0.015: %s   peak RSS <= 60 MB: %s\n", (g2 <= 0.015 ? "PASS" : "FAIL"), (r2 <= 60 ? "PASS" : "FAIL")
}'
