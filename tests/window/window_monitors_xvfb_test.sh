#!/usr/bin/env bash
# Two RandR monitors on one X screen of 2560 x 1024, as xrandr --setmonitor makes them: the window opens
# wholly on the one with the pointer, centred on its usable area, its title bar showing there.
#   [KOLU_DESKTOP=bare|openbox] window_monitors_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
SW=2560 SH=1024
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
[ "$DESKTOP" = bare ] || [ "$DESKTOP" = openbox ] || { echo "SKIP: X11 monitors, not $DESKTOP"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop xrandr
start_xvfb

# name: the left monitor is the output's own (the output named in it) or virtual beside the output's
# whole-screen one; the pointer's place; the panel's height at the top (a work area without it: bare
# server only, a window manager keeps its own); where the window must be.
cases=(
  "split-output 2000 0 1704 162"
  "virtual-pair 300 0 424 162"
)
[ "$DESKTOP" = bare ] && cases+=("virtual-pair-panel 2000 40 1704 182")

for c in "${cases[@]}"; do
  read -r step px panel want_left want_top <<<"$c"
  xrandr --delmonitor L >/dev/null 2>&1
  xrandr --delmonitor R >/dev/null 2>&1
  output=none
  [ "$step" = split-output ] && output=screen
  { xrandr --setmonitor L 1280/338x1024/270+0+0 "$output" && xrandr --setmonitor R 1280/338x1024/270+1280+0 none; } >/dev/null ||
    die "xrandr cannot make the monitors"
  if [ "$panel" -gt 0 ]; then
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, $panel, $SW, $((SH - panel))" || die "cannot set the work area"
  fi
  opens_at "$step" "$px" "$want_left" "$want_top"
  xprop -root -remove _NET_WORKAREA 2>/dev/null
done
finish
