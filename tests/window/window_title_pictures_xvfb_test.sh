#!/usr/bin/env bash
# The title bar's drag against its two pictures, at 2x under a compositor (an output at scale 2), in
# device pixels at their edges: the minimise picture's window pixels are 373-397 and the close picture's
# 400-424, so device pixels 745 (the bar), 746 (minimise), 796-799 (the bar between the two) and 849
# (close) and 850 (the bar). A press on the bar moves the window with the pointer; a press on a picture
# presses it and moves nothing, and the close picture's release ends the program.
#   KOLU_DESKTOP=wayland|weston|sway window_title_pictures_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
SW=1920 SH=1600 OUTPUT_SCALE=2 WINDOW_SCALE=2
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop
on_wayland || { echo "SKIP: the output's scale is a compositor's"; exit 77; }
start_xvfb
unset KOLU_SCALE GDK_SCALE
start_kolu "$kolu"
# The title bar drags once the close picture shows.
name_entry() { look_at 216 525 409 12 && is_white "${seen[0]}" && is_red "${seen[1]}"; }
wait_for 15000 name_entry || die "no name entry and close picture within 15 s"

# weston, sway and mutter 50 place a window at whole units of the output's scale.
slack=0
[ "$DESKTOP" = weston ] || [ "$DESKTOP" = sway ] || { [ "$DESKTOP" = wayland ] && mutter_devkit; } && slack=1
# Where the window went, against where it was and the pointer's way.
moved_by() {
  local ex=$((left - left0 - $1)) ey=$((top - top0 - $2))
  ((ex < 0)) && ex=$((-ex))
  ((ey < 0)) && ey=$((-ey))
  ((ex <= slack && ey <= slack))
}
moved() { moved_by "$dx" "$dy"; }
# Presses at device pixel X of the title bar's row 20 (window pixels), and drags by (dx, dy) towards
# where there is room.   press_and_drag X
press_and_drag() {
  dx=61 dy=37
  ((left + dx + 864 <= SW)) || dx=$((-dx))
  ((top + dy + 1400 <= SH)) || dy=$((-dy))
  left0=$left top0=$top
  local x=$((left + $1)) y=$((top + 40))
  xdotool mousemove $x $y mousedown 1 && sleep 0.2 && xdotool mousemove $((x + dx / 3)) $((y + dy / 3)) &&
    sleep 0.1 && xdotool mousemove $((x + dx)) $((y + dy)) || die "xdotool cannot drag"
}

for x in 745 797 850; do
  step=bar-$x
  press_and_drag "$x"
  wait_for 3000 moved || fail "a drag from device pixel $x of the bar by ($dx, $dy) from ($left0, $top0) has the window at ($left, $top)"
  xdotool mouseup 1 || die "xdotool cannot release"
  # Off the bar, so that the next press is a move of its own.
  xdotool mousemove $((left + 200)) $((top + 300)) && sleep 0.2 || die "cannot move the pointer"
done

# A pressed picture sits a window pixel lower right: its left edge gives way to the bar. At 2x a picture's
# first device column is the bar's colour, so its second one (EDGE, a device pixel) tells. A move would
# have shown within the time a drag above took.
#   press_picture X EDGE NAME
edge_seen() { seen=("$("$xpixel" $((left + edge)) $((top + 36)))"); }
pressed() { edge_seen && is_title "${seen[0]}"; }
up() { edge_seen && ! is_title "${seen[0]}"; }
press_picture() {
  step=picture-$1
  edge=$2
  where || die "the window is gone"
  up || die "the $3 picture shows no edge at device pixel $edge ($(seen_text))"
  press_and_drag "$1"
  wait_for 5000 pressed || fail "a press on device pixel $1 did not press the $3 picture ($(seen_text))"
  sleep 0.5
  where || die "the window is gone"
  moved_by 0 0 || fail "a press on device pixel $1 (the $3 picture) moved the window from ($left0, $top0) to ($left, $top)"
}
# sway has no minimised windows: the release on the minimise picture leaves it.
if [ "$DESKTOP" = sway ]; then
  press_picture 746 747 minimise
  xdotool mouseup 1 || die "xdotool cannot release"
  wait_for 5000 up || fail "the minimise picture did not come up after its release"
  xdotool mousemove $((left + 200)) $((top + 300)) && sleep 0.2 || die "cannot move the pointer"
fi
press_picture 849 801 close
start=$(now_ms)
xdotool mouseup 1 || die "xdotool cannot release"
expect_exit "the close picture was released" "$start"
finish
