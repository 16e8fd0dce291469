#!/usr/bin/env bash
# X11 against native Wayland, side by side: the game's CPU over a whole game (the real-window game
# test on the bare X server and under a Wayland compositor, both at once, each on an X server of its
# own), then the first frame (first_frame_bench on one X server with the compositor on it, X11 and
# Wayland in turn). The compositor is mutter unless KOLU_WAYLAND names another desktop of the window
# tests (weston, sway).
#   [KOLU_WAYLAND=...] desktops.sh BUILD [RUNS]   (BUILD: a release build folder; RUNS of the first frame, 10)
#   [KOLU_WAYLAND=...] desktops.sh --in SUITE SDL [RUNS]   the same in a root of tests/distros (trixie or
#                      forky; sdl2 or sdl2-compat), on a fresh build there
# The table is written into docs/performance.md (KOLU_DOCS names another folder), with the command, the
# commit, the day and the machine, between the markers "desktops", or "desktops-SUITE-SDL" for a root.
# Exits 0 when every figure came out, goals missed or not.
set -uo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
docs=${KOLU_DOCS:-$here/../docs}
if [ "${1:-}" = --in ]; then
  suite=${2:?usage: $0 --in SUITE SDL [RUNS]} sdl=${3:?usage: $0 --in SUITE SDL [RUNS]} runs=${4:-10}
  table=desktops-$suite-$sdl
  bash "$here/docs_table.sh" --check "$docs/performance.md" "$table" || exit 2
  # The copy in the root has no history: the commit is this tree's, at the start.
  . "$here/run_stamp.sh"
  commit=$(run_commit)
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  # The root's pages are a copy: the table it prints comes back here.
  bash "$here/../tests/distros/debian_root.sh" "$suite" "$sdl" env KOLU_WAYLAND="${KOLU_WAYLAND:-}" KOLU_DOCS_PRINT=1 \
    bash -c 'cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLU_TESTS=ON -DKOLU_BENCH=ON >/dev/null &&
      cmake --build build -j"$(nproc)" >/dev/null && bash bench/desktops.sh build "$1"' - "$runs" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  settings=""
  [ -n "${KOLU_WAYLAND:-}" ] && settings="KOLU_WAYLAND=$KOLU_WAYLAND "
  sed -n '/^==== the table$/,/^==== end of the table$/{//!p}' "$log" |
    sed "1s|^Written by \`[^\`]*\` on commit [^,]*,|Written by \`${settings}bash bench/desktops.sh --in $suite $sdl $runs\` (in its root, on a fresh build) on commit $commit,|" |
    bash "$here/docs_table.sh" "$docs/performance.md" "$table" || rc=1
  exit "$rc"
fi

build=$(realpath "${1:?usage: $0 BUILD [RUNS]}")
runs=${2:-10}
# No session bus, as the game has it: the minimal SDL window's libdbus would start one through the X
# display where dbus-x11 is installed, which would outlive the run (the game does without by itself).
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
game_test=$here/../tests/window/window_game_xvfb_test.sh
wl=${KOLU_WAYLAND:-wayland}
for f in "$build/src/kolu" "$build/tests/xpixel" "$build/bench/first_frame_bench"; do
  [ -x "$f" ] || { echo "desktops: $f is missing (cmake -DKOLU_BENCH=ON $build && cmake --build $build)" >&2; exit 2; }
done
table=desktops
# Before the long run: its figures must have somewhere to go (in a root, --in writes them).
[ -n "${KOLU_DOCS_PRINT:-}" ] || bash "$here/docs_table.sh" --check "$docs/performance.md" "$table" || exit 2
# The tree measured: the one at the start.
. "$here/run_stamp.sh"
commit=$(run_commit)
start=$(date +%s)
read -r load0 _ </proc/loadavg

echo "==== a whole game, X11 and Wayland at once"
out=$(mktemp -d)
for d in bare "$wl"; do
  # In the temp folder: the test leaves its pictures where it runs.
  (cd "$out" && KOLU_DESKTOP=$d bash "$game_test" "$build/src/kolu" "$build/tests/xpixel" >"$out/$d.txt" 2>&1) &
done
# Beside them Wayland at 2x: an output at scale 2 on a screen that holds the window twice as large.
(cd "$out" && KOLU_DESKTOP=$wl OUTPUT_SCALE=2 WINDOW_SCALE=2 SW=1920 SH=1600 \
  bash "$game_test" "$build/src/kolu" "$build/tests/xpixel" >"$out/wayland-2x.txt" 2>&1) &
wait
failed=0
cpu=()  # the table's cells: X11, Wayland, Wayland at 2x
for d in bare "$wl" wayland-2x; do
  line=$(grep -h '^CPU over the game' "$out/$d.txt") ||
    { echo "desktops: the game on $d failed:" >&2; cat "$out/$d.txt" >&2; failed=1; }
  echo "$line"
  cpu+=("${line#CPU over the game (*): }")
done
cpu[2]="the window at 2×: ${cpu[2]}"
rm -rf "$out"

echo "==== start to first frame, X11 and Wayland on one X server with the compositor on it"
export KOLU_DESKTOP=$wl
xpixel=$build/tests/xpixel
source "$here/../tests/window/xvfb_common.sh"
start_xvfb
# A cell of the table: the lines of a run, in one.
cell() { sed 's/^[[:space:]]*//; s/[[:space:]]\{2,\}/ /g' | paste -s -d';' | sed 's/;/; /g'; }
first=()
for driver in x11 wayland; do
  echo "-- $driver"
  lines=$(SDL_VIDEODRIVER=$driver WAYLAND_DISPLAY=$wayland_display "$build/bench/first_frame_bench" "$runs" |
    grep -E '^  (minimal|the game|game /|goal)'; exit "${PIPESTATUS[0]}")
  # 1 is a missed goal, which the lines tell; more is a run that did not measure.
  [ $? -le 1 ] || failed=1
  echo "$lines"
  first+=("$(cell <<<"$lines")")
done
echo "-- wayland on an output at scale 2 (its own X server, 1920 x 1600), the game at scale 1 and 2 in turns"
lines=$(env SW=1920 SH=1600 OUTPUT_SCALE=2 WINDOW_SCALE=2 bash -c '
  xpixel=$1
  source "$2/../tests/window/xvfb_common.sh"
  start_xvfb
  SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$wayland_display "$3/bench/first_frame_bench" --scale2 "$4" |
    grep -E "^scale |^  (minimal|the game|game /|goal)"
  exit "${PIPESTATUS[0]}"' desktops "$xpixel" "$here" "$build" "$runs")
[ $? -le 1 ] || failed=1
# Only the figures: the clean-up's own lines come after them.
lines=$(grep -E '^scale |^  (minimal|the game|game /|goal)' <<<"$lines")
echo "$lines"
first+=("$(sed 's/^\(scale [0-9]*\), .*/\1:/' <<<"$lines" | cell | sed 's/:;/:/g')")

read -r load1 _ </proc/loadavg
sdl=$(pkg-config --modversion sdl2 2>/dev/null)
sdl3=$(pkg-config --modversion sdl3 2>/dev/null) && sdl+=" over SDL $sdl3"
# shellcheck disable=SC1091 # the system's own
os=$(. /etc/os-release && echo "$PRETTY_NAME")
settings=""
[ -n "${KOLU_WAYLAND:-}" ] && settings="KOLU_WAYLAND=$KOLU_WAYLAND "
compositor=$wl
[ "$wl" = wayland ] && compositor=mutter  # the window tests' name for it
version=$("$compositor" --version 2>/dev/null | head -n1 | sed 's/ version / /')
compositor=${version:-$compositor}
written=$(mktemp)
{
  echo "Written by \`${settings}bash bench/desktops.sh ${1} $runs\` on commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'), in" \
    "$((($(date +%s) - start + 30) / 60)) min; $os, SDL $sdl, $compositor as the Wayland compositor; $(nproc) cores," \
    "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1), load average (1 min) $load0 at the start and" \
    "$load1 at the end. The game test on the bare Xvfb, under the compositor, and under it with an output at scale 2, all three at" \
    "once, each on an Xvfb of its own; then the first frame on one Xvfb with the compositor on it, and on a 1920 × 1600 one whose" \
    "output is at scale 2.$([ "$failed" -eq 0 ] || echo " A figure did not come out (see the run's output).")"
  echo
  echo "| what | X11 | native Wayland | native Wayland, output at scale 2 |"
  echo "|---|---|---|---|"
  echo "| CPU of the program over a whole game | ${cpu[0]} | ${cpu[1]} | ${cpu[2]} |"
  echo "| start to first frame, median of $runs | ${first[0]} | ${first[1]} | ${first[2]} |"
} >"$written"
echo "==== the table"
cat "$written"
echo "==== end of the table"
[ -n "${KOLU_DOCS_PRINT:-}" ] || bash "$here/docs_table.sh" "$docs/performance.md" "$table" <"$written" || failed=1
rm -f "$written"
exit "$failed"
}
