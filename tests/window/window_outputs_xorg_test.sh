#!/usr/bin/env bash
# Two real RandR outputs side by side, not monitors made by xrandr --setmonitor: an X server of its own
# (Xorg with its dummy driver, whose second output xrandr switches on beside the first) on the bare server.
# The window opens wholly on the output with the pointer, centred on it, its title bar showing there.
#   window_outputs_xorg_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
SW=2560 SH=1024
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
[ "$DESKTOP" = bare ] || { echo "SKIP: the outputs of the bare X server"; exit 77; }
require_tools Xorg xdotool xwininfo xprop xrandr
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || { echo "SKIP: Xorg's dummy driver (xserver-xorg-video-dummy) is not installed"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: Xorg with a configuration of its own runs as root only"; exit 77; }
[[ $kolu == *.exe ]] && { echo "SKIP: a Windows build takes Wine's outputs"; exit 77; }

# In the place of start_xvfb, so that the clean-up ends it as it would Xvfb.
printf '%s\n' 'Section "Device"' ' Identifier "d"' ' Driver "dummy"' ' VideoRam 256000' 'EndSection' \
  'Section "Monitor"' ' Identifier "m"' ' HorizSync 5.0-1000.0' ' VertRefresh 5.0-200.0' 'EndSection' \
  'Section "Screen"' ' Identifier "s"' ' Device "d"' ' Monitor "m"' ' DefaultDepth 24' \
  ' SubSection "Display"' '  Depth 24' "  Virtual $SW $SH" ' EndSubSection' 'EndSection' >"$tmp/xorg.conf"
: >"$tmp/display"
Xorg -displayfd 3 -config "$tmp/xorg.conf" -logfile "$tmp/xorg.log" -nolisten tcp -noreset 3>"$tmp/display" \
  >/dev/null 2>&1 &
xvfb_pid=$!
await '[ -s "$tmp/display" ] || ! alive "$xvfb_pid"' "Xorg did not name its display"
alive "$xvfb_pid" || die "Xorg did not start: $(grep -E '\(EE\)' "$tmp/xorg.log" | head -n 3)"
export DISPLAY=":$(head -n1 "$tmp/display")"
unset XAUTHORITY WAYLAND_DISPLAY SDL_VIDEODRIVER
screen_up=1
xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 && xprop -root -remove _MOTIF_WM_HINTS ||
  die "cannot prepare the X server"
{ xrandr --output DUMMY0 --mode 1280x1024 --pos 0x0 && xrandr --addmode DUMMY1 1280x1024 &&
  xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0; } >/dev/null 2>&1 || die "xrandr cannot switch the two outputs on"
monitors=$(xrandr --listmonitors)
grep -q 'DUMMY0 1280/.*x1024/.*+0+0' <<<"$monitors" && grep -q 'DUMMY1 1280/.*x1024/.*+1280+0' <<<"$monitors" ||
  die "not two outputs side by side: $monitors"

# The pointer's place; where the window must be.
step=left opens_at left 300 424 162
step=right opens_at right 2000 1704 162
finish
