#!/usr/bin/env bash
# A lost compositor found first by a write: the compositor ends while the game's window shows, and a
# preloaded library hides the closed connection from every read until SDL's own flush has met it, the
# order a lost compositor now and then takes by itself. SDL 3.4 turns that write into a quit while the
# display has no error recorded; it must still end as a lost display does: the settings written, our one
# line, exit code 1, never as the player's close.   KOLU_LOST_RUNS=N runs it N times (3 unless set).
#   KOLU_DESKTOP=wayland|weston|sway window_lost_write_xvfb_test.sh KOLU XPIXEL HIDE_HANGUP_SO
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL HIDE_HANGUP_SO}
xpixel=${2:?usage: $0 KOLU XPIXEL HIDE_HANGUP_SO}
hide_so=${3:?usage: $0 KOLU XPIXEL HIDE_HANGUP_SO}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xprop
on_wayland || { echo "SKIP: a compositor's end is Wayland's"; exit 77; }
defaults=("[setup]" "ral=0" "r50=0" "ri1=1" "ri2=0")

runs=${KOLU_LOST_RUNS:-3} right=0
for run in $(seq "$runs"); do
  step=lost-$run
  before=$failures
  rm -f "$ini"
  start_xvfb
  # The sanitizers' runtime wants to be the first library; the preloaded one comes before it.
  kolu_wrap=(env LD_PRELOAD="$hide_so" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  start_kolu "$kolu"
  kolu_wrap=()
  start=$(now_ms)
  kill "${desktop_pids[0]}"
  ended_within "$start" 5000 || die "kolu still runs 5 s after its compositor ended"
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  [ "$rc" -eq 1 ] || fail "run $run: the compositor lost, kolu ended with exit code $rc, not 1"
  grep -q 'lost the connection to the Wayland compositor' "$tmp/kolu.log" || fail "run $run: no word on the lost compositor"
  expect_settings "${defaults[@]}" || true
  [ "$failures" -eq "$before" ] && right=$((right + 1))
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
done
echo "the compositor lost, found first by SDL's write: $right of $runs runs ended as a lost display"
finish
