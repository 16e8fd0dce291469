#!/usr/bin/env bash
# Two outputs of different scales under sway, side by side: output 1 at scale 2, listed first, and the
# focused output 2 at scale 1, where the window opens. The window is drawn at the scale of the output it
# is on, without a restart: at 1x there, at 2x once moved to output 1, at 1x when output 1's scale changes
# to 1 and at 2x again when it changes back. Drawn at a scale, its title bar (caption and pictures) on the
# screen is what the game draws at that scale, pixel for pixel: a frame of another scale enlarged or
# shrunk by the compositor is not. A click then lands where it is at the new scale.
#   KOLU_DESKTOP=sway window_outputs_xvfb_test.sh KOLU XPIXEL SNAPSHOT
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL SNAPSHOT}
xpixel=${2:?usage: $0 KOLU XPIXEL SNAPSHOT}
snapshot=${3:?usage: $0 KOLU XPIXEL SNAPSHOT}
SW=3840 SH=1600 SWAY_OUTPUTS=2
SWAY_CONFIG=$(printf 'output X11-1 scale 2\noutput X11-2 scale 1\n')
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
[ "$DESKTOP" = sway ] || { echo "SKIP: the outputs are sway's, not $DESKTOP's"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop
unset KOLU_SCALE GDK_SCALE
for s in 1 2; do
  "$snapshot" --scale "$s" name "$tmp/drawn$s.ppm" >/dev/null || die "the snapshot tool cannot draw at ${s}x"
done
start_xvfb
sm() { swaymsg -s "$sway_ipc" "$@" >/dev/null || die "swaymsg $* failed"; }
sm focus output X11-2
start_kolu "$kolu"

# The window as found at WINDOW_SCALE (wait_for finds it first), its title bar as the game draws it at
# that scale (off by at most 8 in a channel, at 1 pixel in 100 at most).
drawn() {
  local s=$WINDOW_SCALE differ
  differ=$("$xpixel" -c "$left" "$top" "$tmp/drawn$s.ppm" 0 0 $((432 * s)) $((36 * s))) || return 1
  why="$differ of the title bar's $((432 * 36 * s * s)) pixels differ from the game's at ${s}x"
  ((differ * 100 <= 432 * 36 * s * s))
}
# Waits for the window drawn at scale S, or fails with WHAT.   expect_drawn S WHAT
expect_drawn() {
  WINDOW_SCALE=$1
  wait_for 10000 drawn || fail "$2: ${why:-no window of $((432 * $1)) x $((700 * $1)) found}"
}
# Off every window: the pointer over the title bar would light its pictures up.
park() { xdotool mousemove 0 $((SH - 1)) || die "cannot move the pointer"; }
app='[app_id="de.zeksoftware.kolu"]'

step=opened
park
# The name entry shows once the intro is over.
name_entry() { look_at 216 525 && is_white "${seen[0]}"; }
WINDOW_SCALE=1
wait_for 15000 name_entry || die "no name entry within 15 s"
expect_drawn 1 "opened on the 1x output"
echo "opened at ($left, $top): $why"

step=moved
sm "$app move to output X11-1"
expect_drawn 2 "moved to the 2x output"
echo "moved to ($left, $top): $why"

step=live-1x
sm output X11-1 scale 1
expect_drawn 1 "its output's scale changed to 1"
echo "its output at scale 1: $why"

step=live-2x
sm output X11-1 scale 2
expect_drawn 2 "its output's scale changed back to 2"
echo "its output at scale 2 again: $why"

# A click lands where it is at 2x: the caption " 104 Karten" switches its option on.
step=click
xdotool mousemove $((left + 216 * 2)) $((top + 525 * 2)) click 1 || die "cannot click the name entry"
# Keys go to the output's window under the pointer, which hands them on.
focus=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
timeout 5 xdotool windowfocus --sync "$focus" || die "cannot give the output the input focus"
xdotool type SPIELER && xdotool key Return || die "cannot type"
between() { look_at 143 264 && ! is_on "${seen[0]}"; }
wait_for 10000 between || die "no table between games with 104 Karten off within 10 s after the name"
xdotool mousemove $((left + 175 * 2)) $((top + 263 * 2)) click 1 || die "cannot click"
switched() { look_at 143 264 && is_on "${seen[0]}"; }
wait_for 5000 switched || fail "a click on \" 104 Karten\" did not switch its option on within 5 s"

step=escape
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit SIGTERM "$start"
finish
