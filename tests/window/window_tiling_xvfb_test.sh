#!/usr/bin/env bash
# Under a tiling compositor (sway) beside two tiled windows: the window floats at its own size, shows
# all of its title bar, and moves by it.   KOLU_DESKTOP=sway window_tiling_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
[ "$DESKTOP" = sway ] || { echo "SKIP: tiling is sway's, not $DESKTOP's"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop weston-eventdemo
start_xvfb
# Two windows that can take any size fill the screen's tiles: a tiled window would get a third of its
# width, 426 pixels.
others=()
for i in 1 2; do
  WAYLAND_DISPLAY=$wayland_display weston-eventdemo >"$tmp/other$i.log" 2>&1 &
  others+=($!)
done
desktop_pids=("${others[@]}" "${desktop_pids[@]}")
tiles() { swaymsg -s "$sway_ipc" -t get_tree | grep -c '"app_id": '; }
await '[ "$(tiles)" -eq 2 ]' "the two other windows did not show"
start_kolu "$kolu"

# sway's own view: the game's app id floats, and none of it is tiled.
step=floating
is_node() { swaymsg -s "$sway_ipc" "[app_id=\"de.zeksoftware.kolu\" $1] nop" >/dev/null; }
is_node floating || fail "sway has no floating window of the game's app id"
is_node tiling && fail "sway tiles the window"

# What shows: all of its 432 x 700 frame (where finds its four corners), the close picture in the bar.
name_entry() { look_at 216 525 409 12 && is_white "${seen[0]}" && is_red "${seen[1]}"; }
wait_for 15000 name_entry || die "no whole window with its name entry and close picture within 15 s"

step=drag
dx=61 dy=37
left0=$left top0=$top
x=$((left + 200)) y=$((top + 18))
# The pauses let the window manager take the press before the pointer moves on.
xdotool mousemove $x $y mousedown 1 && sleep 0.2 && xdotool mousemove $((x + dx / 3)) $((y + dy / 3)) &&
  sleep 0.1 && xdotool mousemove $((x + dx)) $((y + dy)) && sleep 0.2 || die "xdotool cannot drag"
moved() { [ "$left $top" = "$((left0 + dx)) $((top0 + dy))" ]; }
wait_for 3000 moved || fail "a drag by ($dx, $dy) from ($left0, $top0) has the window at ($left, $top)"
xdotool mouseup 1 || die "xdotool cannot release"

step=escape
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit SIGTERM "$start"
finish
