#!/usr/bin/env bash
# X11 against native Wayland, side by side: the game's CPU over a whole game (the real-window game
# test on the bare X server and under a Wayland compositor, both at once, each on an X server of its
# own), then the first frame (first_frame_bench on one X server with the compositor on it, X11 and
# Wayland in turn). The compositor is mutter unless KOLU_WAYLAND names another desktop of the window
# tests (weston, sway).
#   [KOLU_WAYLAND=...] desktops.sh BUILD [RUNS]   (BUILD: a release build folder; RUNS of the first frame, 10)
# Exits 0 when every figure came out, goals missed or not.
set -uo pipefail

build=$(realpath "${1:?usage: $0 BUILD [RUNS]}")
runs=${2:-10}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game_test=$here/../tests/window/window_game_xvfb_test.sh
wl=${KOLU_WAYLAND:-wayland}
for f in "$build/src/kolu" "$build/tests/xpixel" "$build/bench/first_frame_bench"; do
  [ -x "$f" ] || { echo "desktops: $f is missing (cmake -DKOLU_BENCH=ON $build && cmake --build $build)" >&2; exit 2; }
done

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
for d in bare "$wl"; do
  grep -h '^CPU over the game' "$out/$d.txt" ||
    { echo "desktops: the game on $d failed:" >&2; cat "$out/$d.txt" >&2; failed=1; }
done
grep -h '^CPU over the game' "$out/wayland-2x.txt" | sed 's/^/wayland at 2x: /' | grep . ||
  { echo "desktops: the game on wayland at 2x failed:" >&2; cat "$out/wayland-2x.txt" >&2; failed=1; }
rm -rf "$out"

echo "==== start to first frame, X11 and Wayland on one X server with the compositor on it"
export KOLU_DESKTOP=$wl
xpixel=$build/tests/xpixel
source "$here/../tests/window/xvfb_common.sh"
start_xvfb
for driver in x11 wayland; do
  echo "-- $driver"
  SDL_VIDEODRIVER=$driver WAYLAND_DISPLAY=$wayland_display "$build/bench/first_frame_bench" "$runs" |
    grep -E '^  (minimal|the game|game /|goal)'
  # 1 is a missed goal, which the line above tells; more is a run that did not measure.
  [ "${PIPESTATUS[0]}" -le 1 ] || failed=1
done
echo "-- wayland on an output at scale 2 (its own X server, 1920 x 1600), the game at scale 1 and 2 in turns"
env SW=1920 SH=1600 OUTPUT_SCALE=2 WINDOW_SCALE=2 bash -c '
  xpixel=$1
  source "$2/../tests/window/xvfb_common.sh"
  start_xvfb
  SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$wayland_display "$3/bench/first_frame_bench" --scale2 "$4" |
    grep -E "^scale |^  (minimal|the game|game /|goal)"
  exit "${PIPESTATUS[0]}"' desktops "$xpixel" "$here" "$build" "$runs"
[ $? -le 1 ] || failed=1
exit "$failed"
