#!/usr/bin/env bash
# The real window at the desktop's scale: with Xft.dpi 192 the window is 864 x 1400 device pixels where
# that fits the work area (a 1920 x 1600 screen), and 432 x 700 where it does not (1280 x 1024); either way
# centred, with the title bar its scale times 36 pixels high.   window_scale_xvfb_test.sh KOLU XPIXEL W H
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL SCREEN_W SCREEN_H}
xpixel=${2:?usage: $0 KOLU XPIXEL SCREEN_W SCREEN_H}
SW=${3:?} SH=${4:?}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop
start_xvfb
# What xrdb -merge would leave: the resource database on the root window.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')" ||
  die "cannot set Xft.dpi"
unset KOLU_SCALE GDK_SCALE
s=2
[ "$SW" -ge 864 ] && [ "$SH" -ge 1400 ] || s=1
start_kolu "$kolu"

info=$(xwininfo -id "$wid") || die "xwininfo cannot read window $wid"
width=$(field Width) height=$(field Height)
[ "$width $height" = "$((432 * s)) $((700 * s))" ] ||
  fail "client size is ${width}x$height, not $((432 * s))x$((700 * s)) at scale $s"

sleep 2
where || die "the window is gone"
[ "$left $top" = "$(((SW - width) / 2)) $(((SH - height) / 2))" ] ||
  fail "the window is at ($left, $top), not centred"
# The title bar's last row and the table's first, in device pixels.
look_at 300 $((36 * s - 1)) 300 $((36 * s)) || die "cannot read the screen"
[ "${seen[0]}" = "$TITLE" ] || fail "($((36 * s - 1))) is RGB(${seen[0]}), not the title bar's"
[ "${seen[1]}" != "$TITLE" ] || fail "the title bar reaches below $((36 * s)) device pixels"

step=escape
start=$(now_ms)
xdotool key --window "$wid" Escape
expect_exit Escape "$start"
finish
