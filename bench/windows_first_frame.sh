#!/usr/bin/env bash
# The Windows program under Wine against the Linux program, side by side on one virtual X server with
# openbox: from the start of the process (for Wine: of `wine kolu.exe`, its prefix made and its
# wineserver running) to the title bar on the screen, seen through the X server, starts taken in turns;
# then each one's CPU over a whole game played at once (the real-window game test, both at the same time).
# Where the Windows build has bench/minimal_window.exe (configured with -DKOLU_BENCH=ON), the least SDL
# program's window under Wine is started in turns with them, seen by its fill colour, and the game is set
# against it.
#   bench/windows_first_frame.sh LINUX_BUILD WINDOWS_BUILD [RUNS]   (RUNS: 10 by default)
# The table is written into docs/windows.md (KOLU_DOCS names another folder) with the command, the
# commit, the day and the machine above it.
set -uo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
linux=${1:?usage: $0 LINUX_BUILD WINDOWS_BUILD [RUNS]} windows=${2:?usage: $0 LINUX_BUILD WINDOWS_BUILD [RUNS]}
runs=${3:-10}
linux=$(cd "$linux" && pwd) windows=$(cd "$windows" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
docs=${KOLU_DOCS:-$here/../docs}
# Before the long run: its figures must have somewhere to go.
bash "$here/docs_table.sh" --check "$docs/windows.md" wine || exit 2
# The tree measured: the one at the start.
. "$here/run_stamp.sh"
commit=$(run_commit)
start=$(date +%s)
read -r load0 _ </proc/loadavg
xpixel=$linux/tests/xpixel
[ -x "$xpixel" ] && [ -x "$linux/src/kolu" ] && [ -f "$windows/src/kolu.exe" ] ||
  { echo "$0: needs $linux/src/kolu, $xpixel and $windows/src/kolu.exe" >&2; exit 2; }

SW=1280 SH=1024
source "$here/../tests/window/xvfb_common.sh"
require_tools Xvfb openbox wine wineserver
start_xvfb
start_openbox
home=$HOME
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" HOME=$tmp
# No session bus, as in the tests under Wine: Wine's device manager would have libdbus start one through
# the X display where dbus-x11 is installed, and it would outlive the run.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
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
ml=$(median "${l[@]}") mw=$(median "${w[@]}")
echo "first frame, median of $runs starts taken in turns: Linux $ml ms, Wine $mw ms"
mm="" ratio=""
if [ -n "$minimal" ]; then
  mm=$(median "${m[@]}")
  ratio=$(awk -v g="$mw" -v m="$mm" 'BEGIN { printf "%.2f", g / m }')
  echo "the minimal SDL window under Wine: $mm ms; the game / the minimal window = $ratio"
fi
wine_version=$(wine --version 2>/dev/null)
wineserver -k

# A whole game each, both at once, each on an X server of its own with openbox.
game_test=$here/../tests/window/window_game_xvfb_test.sh
# Each test makes its own X server, desktop and Wine prefix: none of the ones above.
own=(env -u WINEPREFIX -u WINEDEBUG -u WINEDLLOVERRIDES -u DISPLAY HOME="$home" KOLU_DESKTOP=openbox)
(cd "$tmp" && "${own[@]}" bash "$game_test" "$linux/src/kolu" "$xpixel" >"$tmp/game-linux.txt" 2>&1) &
games=$!
(cd "$tmp" && "${own[@]}" bash "$game_test" "$windows/src/kolu.exe" "$xpixel" >"$tmp/game-wine.txt" 2>&1) &
games+=" $!"
# Only these: the X server and openbox above run on in the background too.
# shellcheck disable=SC2086 # two process ids
wait $games
failed=0
game=()
for s in linux wine; do
  line=$(grep -h '^CPU over the game' "$tmp/game-$s.txt") ||
    { echo "$0: the game on $s failed:" >&2; cat "$tmp/game-$s.txt" >&2; failed=1; }
  echo "$line"
  game+=("${line#CPU over the game (*): }")
done

read -r load1 _ </proc/loadavg
# shellcheck disable=SC1091 # the system's own
os=$(. /etc/os-release && echo "$PRETTY_NAME")
command="bench/windows_first_frame.sh $1 $2 $runs"
{
  echo "Written by \`$command\` on commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'), in" \
    "$((($(date +%s) - start + 30) / 60)) min; $(run_machine)," \
    "load average (1 min) $load0 at the start and $load1 at the end.$([ "$failed" -eq 0 ] || echo " A figure did not come out.")"
  echo
  echo "| KOLU on Linux and under Wine, side by side, openbox on Xvfb | Linux ($os, SDL $(pkg-config --modversion sdl2 2>/dev/null)) | Windows build under $wine_version | command |"
  echo "|---|---|---|---|"
  echo "| first frame (process start to the title bar on the screen), median of $runs starts taken in turns | $ml ms | $mw ms (the prefix made, its wineserver running) | \`$command\` |"
  [ -z "$mm" ] || echo "| the least SDL program's window under Wine, started in turns with the two above: first frame; KOLU's against it | – | $mm ms; $ratio× | the same |"
  echo "| the program's CPU over a whole game in the window, both played at once | ${game[0]} | ${game[1]} (the program's process; Wine's server besides) | the same |"
} >"$tmp/table.md"
cat "$tmp/table.md"
bash "$here/docs_table.sh" "$docs/windows.md" wine <"$tmp/table.md" || failed=1
exit "$failed"
}
