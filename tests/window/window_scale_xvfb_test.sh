#!/usr/bin/env bash
# The real window at the desktop's scale: on X11 Xft.dpi 192 (under Wine its DPI 192), under the compositor
# an output at scale 2.
# The window is 864 x 1400 device pixels where that fits the work area (a 1920 x 1600 screen), and
# 432 x 700 where it does not (1280 x 1024); on X11 centred; the title bar its scale times 36 pixels high;
# at 2x drawn at 2x, not enlarged; a title-bar drag moves it and a click reaches the control under the
# pointer.   [KOLU_DESKTOP=...] window_scale_xvfb_test.sh KOLU XPIXEL W H
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL SCREEN_W SCREEN_H}
xpixel=${2:?usage: $0 KOLU XPIXEL SCREEN_W SCREEN_H}
SW=${3:?} SH=${4:?}
s=2
[ "$SW" -ge 864 ] && [ "$SH" -ge 1400 ] || s=1
OUTPUT_SCALE=2 WINDOW_SCALE=$s
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop
start_xvfb
# What xrdb -merge would leave: the resource database on the root window. A native Wayland client has
# no X display to read it from: there the output's scale is what counts.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')" ||
  die "cannot set Xft.dpi"
# A Windows build under Wine takes Wine's own DPI, not the X resources'.
KOLU_WINE_DPI=192
unset KOLU_SCALE GDK_SCALE
start_kolu "$kolu"

if ! on_wayland; then
  info=$(xwininfo -id "$wid") || die "xwininfo cannot read window $wid"
  width=$(field Width) height=$(field Height)
  [ "$width $height" = "$((432 * s)) $((700 * s))" ] ||
    fail "client size is ${width}x$height, not $((432 * s))x$((700 * s)) at scale $s"
fi

step=name-entry
# The title bar drags once the close picture shows.
name_entry() { look_at 216 525 409 12 && is_white "${seen[0]}" && is_red "${seen[1]}"; }
wait_for 15000 name_entry || die "no name entry and close picture within 15 s"
if ! on_wayland; then
  [ "$left $top" = "$(((SW - 432 * s) / 2)) $(((SH - 700 * s) / 2))" ] || fail "the window is at ($left, $top), not centred"
fi
# The title bar's last row and the table's first, in device pixels.
mapfile -t seen < <("$xpixel" $((left + 300)) $((top + 36 * s - 1)) $((left + 300)) $((top + 36 * s)))
[ ${#seen[@]} -eq 2 ] || die "cannot read the screen"
[ "${seen[0]}" = "$TITLE" ] || fail "($((36 * s - 1))) is RGB(${seen[0]}), not the title bar's"
[ "${seen[1]}" != "$TITLE" ] || fail "the title bar reaches below $((36 * s)) device pixels"

# Drawn at 2x: in the caption's device pixels some 2 x 2 block of a window pixel is not flat (a 1x frame
# enlarged pixel for pixel has only flat ones), and some neighbours differ by most of the white caption
# against the bar (an enlargement that interpolates halves every step).
step=crisp
if [ "$s" -eq 2 ]; then
  xdotool mousemove $((SW - 1)) $((SH - 1)) || die "cannot move the pointer"  # off the caption
  sleep 0.2  # under a compositor the pointer's image leaves the caption's pixels once it redraws
  x0=72 y0=12 cols=128 rows=48
  pts=()
  for ((y = 0; y < rows; y++)); do
    for ((x = 0; x < cols; x++)); do pts+=($((left + x0 + x)) $((top + y0 + y))); done
  done
  mapfile -t px < <("$xpixel" "${pts[@]}")
  [ ${#px[@]} -eq $((rows * cols)) ] || die "cannot read the caption"
  sum=()
  for i in "${!px[@]}"; do
    read -r r g b <<<"${px[i]}"
    sum[i]=$((r + g + b))
  done
  # White (765) against the bar (256): three quarters of that step.
  uneven=0 steep=0
  for ((y = 0; y < rows; y++)); do
    for ((x = 0; x + 1 < cols; x++)); do
      i=$((y * cols + x))
      d=$((sum[i + 1] - sum[i]))
      ((d < 0)) && d=$((-d))
      ((d >= 380)) && steep=$((steep + 1))
      ((x % 2 || y % 2)) && continue
      [ "${px[i]}" = "${px[i + 1]}" ] && [ "${px[i]}" = "${px[i + cols]}" ] &&
        [ "${px[i]}" = "${px[i + cols + 1]}" ] || uneven=$((uneven + 1))
    done
  done
  echo "caption at 2x: $uneven uneven 2 x 2 blocks, $steep steep steps"
  [ "$uneven" -ge 20 ] || fail "the caption is an enlarged 1x frame: only $uneven of its 2 x 2 blocks are not flat"
  [ "$steep" -ge 20 ] || fail "the caption is blurred: only $steep steps between neighbours are steep"
fi

# The compositor draws the pointer into what the X server shows: over the title bar its image (32 x 32
# window pixels at most) is as large as the window's scale makes it, not enlarged once more. The region
# with the pointer on it, against without, tells its extent.
step=pointer
# (wlroots' X11 back end shows the pointer as the X server's own, which is in no screen's pixels.)
if on_wayland && [ "$DESKTOP" != sway ]; then
  region() {
    local -a pts=()
    local x y
    for ((y = 6 * s; y < 56 * s; y++)); do
      for ((x = 290 * s; x < 340 * s; x++)); do pts+=($((left + x)) $((top + y))); done
    done
    "$xpixel" "${pts[@]}"
  }
  # The compositor redraws the pointer, in the shape the program gave it, in its own time: nothing here
  # tells when, so each reading waits a while.
  xdotool mousemove $((SW - 1)) $((SH - 1)) && sleep 0.3 || die "cannot move the pointer"
  mapfile -t bare < <(region)
  xdotool mousemove $((left + 300 * s)) $((top + 18 * s)) && sleep 0.3 || die "cannot move the pointer"
  mapfile -t shown < <(region)
  [ ${#bare[@]} -eq $((2500 * s * s)) ] && [ ${#shown[@]} -eq ${#bare[@]} ] || die "cannot read the title bar"
  x0=1000 x1=-1 y0=1000 y1=-1
  for i in "${!bare[@]}"; do
    [ "${bare[i]}" = "${shown[i]}" ] && continue
    x=$((i % (50 * s))) y=$((i / (50 * s)))
    ((x < x0)) && x0=$x
    ((x > x1)) && x1=$x
    ((y < y0)) && y0=$y
    ((y > y1)) && y1=$y
  done
  if ((x1 < 0)); then
    fail "no pointer shows over the title bar"
  else
    echo "the pointer covers $((x1 - x0 + 1)) x $((y1 - y0 + 1)) screen pixels"
    ((x1 - x0 < 32 * s && y1 - y0 < 32 * s)) ||
      fail "the pointer covers $((x1 - x0 + 1)) x $((y1 - y0 + 1)) screen pixels, more than its image at scale $s"
  fi
fi

# A title-bar drag moves the window by as many screen pixels as the pointer went; an odd delta, since a
# move taken in window pixels and scaled back would come out a pixel short.
step=drag
dx=61 dy=37
# Towards where there is room: the whole window must stay on the screen to be found.
((left + dx + 432 * s <= SW)) || dx=$((-dx))
((top + dy + 700 * s <= SH)) || dy=$((-dy))
left0=$left top0=$top
x=$((left + 200 * s)) y=$((top + 18 * s))
# The pauses let the window manager take the press before the pointer moves on.
xdotool mousemove $x $y mousedown 1 && sleep 0.2 && xdotool mousemove $((x + dx / 3)) $((y + dy / 3)) &&
  sleep 0.1 && xdotool mousemove $((x + dx)) $((y + dy)) && sleep 0.2 || die "xdotool cannot drag"
# weston, sway and mutter 50 place a window at whole units of the output's scale: off by less than one of
# them.
slack=0
[ "$DESKTOP" = weston ] || [ "$DESKTOP" = sway ] || { [ "$DESKTOP" = wayland ] && mutter_devkit; } &&
  slack=$((OUTPUT_SCALE - 1))
moved() {
  local ex=$((left - left0 - dx)) ey=$((top - top0 - dy))
  ((ex < 0)) && ex=$((-ex))
  ((ey < 0)) && ey=$((-ey))
  ((ex <= slack && ey <= slack))
}
wait_for 3000 moved || fail "a drag by ($dx, $dy) from ($left0, $top0) has the window at ($left, $top)"
xdotool mouseup 1 || die "xdotool cannot release"
sleep 0.2  # the window manager ends its move on the release in its own time; the click below must not meet it

# A click lands where it is at 1x: the caption " 104 Karten" switches its option on. Read as device
# pixels it would land at a place with no control.
step=click
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
xdotool type SPIELER && xdotool key Return || die "cannot type"
between() { look_at 143 264 && ! is_on "${seen[0]}"; }
wait_for 10000 between || die "no table between games with 104 Karten off within 10 s after the name"
xdotool mousemove $((left + 175 * s)) $((top + 263 * s)) click 1 || die "cannot click"
switched() { look_at 143 264 && is_on "${seen[0]}"; }
wait_for 5000 switched || fail "a click on \" 104 Karten\" did not switch its option on within 5 s"

step=escape
start=$(now_ms)
xdotool key Escape
expect_exit Escape "$start"
finish
