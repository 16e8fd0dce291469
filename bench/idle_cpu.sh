#!/usr/bin/env bash
# The CPU the real game burns while it waits for the player, on a virtual X server of its own.
#   idle_cpu.sh [--table] KOLU [SECONDS]
# Without --table: at the name entry, once the fade-in and the intro are over (default 10 s).
# With --table: a name typed and Enter pressed, on the table between games (default 30 s).
# Prints utime+stime from /proc/PID/stat (clock ticks) and, finer, the threads' schedstat run time.
set -uo pipefail

table=""
if [ "${1:-}" = --table ]; then
  table=1
  shift
fi
kolu=${1:?usage: $0 [--table] KOLU [SECONDS]}
seconds=${2:-$([ -n "$table" ] && echo 30 || echo 10)}
readonly SETTLE=3  # the fade-in (1.1 s), the pause after it (0.6 s) and the logo's slide (under 1 s)
readonly GOAL=0.001  # CPU / wall on the table between games

source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/xvfb_common.sh"

now_ns() { date +%s%N; }
# Nanoseconds on a CPU summed over the threads: the same quantity at a finer grain.
cpu_ns() {
  local total=0 t run _
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" 2>/dev/null && total=$((total + run))
  done
  echo "$total"
}

require_tools Xvfb xdotool xprop
start_xvfb
start_kolu "$kolu"
sleep "$SETTLE"
where="at the name entry"
if [ -n "$table" ]; then
  # The name field has the focus once the logo has slid up; Enter turns the window into the table.
  timeout 5 xdotool windowfocus --sync "$wid" || die "cannot focus the window"
  xdotool type --delay 20 tester && xdotool key Return || die "cannot type the name"
  sleep 1
  where="on the table between games"
fi

hz=$(getconf CLK_TCK)
ticks0=$(cpu_ticks "$kolu_pid") ns0=$(cpu_ns "$kolu_pid") wall0=$(now_ns)
sleep "$seconds"
ticks1=$(cpu_ticks "$kolu_pid") ns1=$(cpu_ns "$kolu_pid") wall1=$(now_ns)
[ -n "$ticks1" ] || die "kolu ended while idle"

read -r load1 load5 _ </proc/loadavg
echo "machine: $(nproc) cores (nproc), $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1), load average $load1 (1 min), $load5 (5 min)"
awk -v t="$((ticks1 - ticks0))" -v hz="$hz" -v ns="$((ns1 - ns0))" -v wall="$((wall1 - wall0))" \
    -v th="$(ls /proc/"$kolu_pid"/task | wc -l)" -v where="$where" -v goal="$GOAL" 'BEGIN {
  w = wall / 1e9
  printf "idle %s: %.2f s, %d threads\n", where, w, th
  printf "  /proc/PID/stat utime+stime: %d ticks = %.3f s = %.3f %% of one core\n", t, t / hz, 100 * t / hz / w
  printf "  schedstat run time:         %.1f ms = %.3f %% of one core\n", ns / 1e6, 100 * ns / 1e9 / w
  r = ns / 1e9 / w
  printf "  CPU / wall = %.6f   goal <= %s: %s\n", r, goal, r <= goal ? "PASS" : "FAIL"
}'

start=$(now_ms)
timeout 5 xdotool windowfocus --sync "$wid" && xdotool key Escape
expect_exit Esc "$start" >/dev/null || exit 1
