#!/usr/bin/env bash
# In a Wayland session that also has an X display (Xwayland's, here the X server the compositor runs
# in) the window is a native Wayland one where SDL makes it without OpenGL (2.29 on, sdl2-compat), an
# X11 one with older SDL; SDL_VIDEODRIVER decides when set.
#   KOLU_DESKTOP=weston|sway|wayland window_driver_xvfb_test.sh KOLU XPIXEL SDL_VERSION
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL SDL_VERSION}
xpixel=${2:?usage: $0 KOLU XPIXEL SDL_VERSION}
sdl=${3:?usage: $0 KOLU XPIXEL SDL_VERSION}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
on_wayland || { echo "SKIP: a Wayland session is needed, not $DESKTOP"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop
IFS=. read -r major minor _ <<<"$sdl"
cheap=x11
((major > 2 || (major == 2 && minor >= 29))) && cheap=wayland
start_xvfb

# driver: SDL_VIDEODRIVER, or "" for the program's own choice; where the window must show.
for c in "- $cheap" "x11 x11" "wayland wayland"; do
  read -r driver want <<<"$c"
  step=${driver/-/own}
  cp "$kolu" "$tmp/kolu" || die "cannot copy $kolu"
  vars=(WAYLAND_DISPLAY="$wayland_display")
  [ "$driver" != - ] && vars+=(SDL_VIDEODRIVER="$driver")
  env --default-signal=INT -u SDL_VIDEODRIVER "${vars[@]}" "$tmp/kolu" >"$tmp/kolu.log" 2>&1 &
  kolu_pid=$!
  got="" deadline=$(($(now_ms) + 15000))
  while [ -z "$got" ] && [ "$(now_ms)" -lt "$deadline" ] && alive "$kolu_pid"; do
    if xdotool search --onlyvisible --name '^KOLU' >/dev/null 2>&1; then
      got=x11
    elif "$xpixel" -f 432 700 $TITLE >/dev/null; then
      got=wayland
    fi
    sleep 0.1
  done
  [ "$got" = "$want" ] || fail "$step (SDL $sdl): the window showed ${got:-nowhere}, not on $want"
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  expect_exit SIGTERM "$start"
done
finish
