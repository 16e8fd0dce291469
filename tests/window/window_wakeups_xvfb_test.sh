#!/usr/bin/env bash
# The real window waiting for the player wakes up only for what comes: over a few idle seconds at the
# name entry and on the table between games it counts its wake-ups (the context switches of all its
# threads), and the count must stay about zero. A wait that woke on a short cap instead of blocking
# would pass a CPU figure but not this count.   window_wakeups_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
readonly SPELL=4   # seconds counted in each place
readonly MOST=4    # wake-ups allowed in a spell: a stray one from the X server, not one a second
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

# Context switches of every thread: each time one went to sleep and was woken, or was preempted.
switches() {
  local total=0 t v n
  for t in /proc/"$1"/task/*/status; do
    v=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$t" 2>/dev/null)
    n=$(sed -n 's/^nonvoluntary_ctxt_switches:[[:space:]]*//p' "$t" 2>/dev/null)
    total=$((total + ${v:-0} + ${n:-0}))
  done
  echo "$total"
}

count() {  # WHERE
  local s0 s1
  s0=$(switches "$kolu_pid")
  sleep "$SPELL"
  alive "$kolu_pid" || die "kolu ended while idle $1"
  s1=$(switches "$kolu_pid")
  echo "idle $1: $((s1 - s0)) wake-ups in $SPELL s"
  [ $((s1 - s0)) -le "$MOST" ] || fail "$((s1 - s0)) wake-ups in $SPELL s idle $1 (at most $MOST)"
}

require_tools Xvfb xdotool xprop
start_xvfb
start_kolu "$kolu"
wait_for 15000 name_entry || die "no name entry within 15 s ($why)"
step=name
count "at the name entry"

step=table
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot focus the window"
xdotool type --delay 20 tester && xdotool key Return || die "cannot type the name"
wait_for 10000 table_between || die "no table between games within 10 s after the name ($why)"
count "on the table between games"

step=exit
start=$(now_ms)
timeout 5 xdotool windowfocus --sync "$wid" && xdotool key Escape
expect_exit Esc "$start" >/dev/null
finish
