#!/usr/bin/env bash
# The Windows program under Wine against the Linux program, side by side on one virtual X server with
# openbox: from the start of the process (for Wine: of `wine kolu.exe`, its prefix made and its
# wineserver running) to the title bar on the screen, seen through the X server, starts taken in turns;
# then each one's CPU over a whole game played at once (the real-window game test, both at the same time).
# Where the Windows build has bench/minimal_window.exe (configured with -DKOLU_BENCH=ON), the least SDL
# program's window under Wine is started in turns with them, seen by its fill colour, and the game is set
# against it.
#   bench/windows_first_frame.sh LINUX_BUILD WINDOWS_BUILD [RUNS]   (RUNS: 10 by default)
set -uo pipefail
linux=${1:?usage: $0 LINUX_BUILD WINDOWS_BUILD [RUNS]} windows=${2:?usage: $0 LINUX_BUILD WINDOWS_BUILD [RUNS]}
runs=${3:-10}
linux=$(cd "$linux" && pwd) windows=$(cd "$windows" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xpixel=$linux/tests/xpixel
[ -x "$xpixel" ] && [ -x "$linux/src/kolu" ] && [ -f "$windows/src/kolu.exe" ] ||
  { echo "$0: needs $linux/src/kolu, $xpixel and $windows/src/kolu.exe" >&2; exit 2; }

SW=1280 SH=1024
source "$here/../tests/window/xvfb_common.sh"
require_tools Xvfb openbox wine wineserver
start_xvfb
start_openbox
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" HOME=$tmp
# No session bus, as in the tests: Wine's device manager would have libdbus start one that outlives us.
export DBUS_SESSION_BUS_ADDRESS=disabled:
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
cp "$windows/src/kolu.exe" "$tmp/kolu.exe"
cp "$linux/src/kolu" "$tmp/kolu-linux"
minimal=$windows/bench/minimal_window.exe
[ -f "$minimal" ] && cp "$minimal" "$tmp/minimal_window.exe" || minimal=""

# Centred on the screen: the title bar's middle, away from the icon and the two pictures.
tx=$(((SW - 432) / 2 + 200)) ty=$(((SH - 700) / 2 + 12))
first_frame() {  # COLOUR COMMAND...: ms from the start to that colour there (the title bar's, the fill's)
  local colour=$1 t0 t pid
  shift
  t0=$(date +%s%N)
  "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  until [ "$("$xpixel" $tx $ty)" = "$colour" ]; do
    t=$(date +%s%N)
    [ $(((t - t0) / 1000000)) -lt 20000 ] || { kill -KILL $pid; echo "$0: no $colour after 20 s: $*" >&2; return 1; }
  done
  t=$(date +%s%N)
  echo $(((t - t0) / 100000))  # tenths of a millisecond
  kill -TERM $pid 2>/dev/null
  wait $pid 2>/dev/null
  # The window gone before the next start.
  while [ "$("$xpixel" $tx $ty)" = "$colour" ]; do sleep 0.05; done
}
readonly FILL="0 128 0"  # minimal_window's
l=() w=() m=()
for ((i = 0; i < runs; i++)); do
  l+=("$(cd "$tmp" && first_frame "$TITLE" ./kolu-linux)")
  w+=("$(cd "$tmp" && first_frame "$TITLE" wine kolu.exe)")
  [ -z "$minimal" ] || m+=("$(cd "$tmp" && first_frame "$FILL" wine minimal_window.exe)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.1f", m / 10 }'; }
echo "first frame, median of $runs starts taken in turns: Linux $(median "${l[@]}") ms, Wine $(median "${w[@]}") ms"
if [ -n "$minimal" ]; then
  mw=$(median "${m[@]}")
  echo "the minimal SDL window under Wine: $mw ms; the game / the minimal window = $(awk -v g="$(median "${w[@]}")" -v m="$mw" 'BEGIN { printf "%.2f", g / m }')"
fi
wineserver -k
