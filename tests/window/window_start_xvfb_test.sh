#!/usr/bin/env bash
# A start that cannot show the game ends at once with one line naming what was tried and exit code 1,
# and writes nothing and leaves nothing running (a session bus, where dbus-x11 would start one): no
# display (nothing to try, or a display that does not answer), a video driver that shows no window, no
# font at all.   window_start_xvfb_test.sh KOLU
set -uo pipefail

kolu=${1:?usage: $0 KOLU}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
require_tools Xvfb xprop
cp "$kolu" "$tmp/kolu" || die "cannot copy $kolu"
mkdir "$tmp/home" || die "cannot make a home"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$tmp/nofonts.conf"

# An X display nobody serves: a number far above the lowest free one, which every server started with
# -displayfd takes (a number just freed is soon taken again by the other tests' servers, also by those
# of a root beside this machine, which share its abstract sockets but not its lock files).
start_xvfb
gone=""
for n in $(seq 900 999); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  DISPLAY=":$n" xprop -root >/dev/null 2>&1 && continue
  gone=":$n"
  break
done
[ -n "$gone" ] || die "no free display number between 900 and 999"

# Runs kolu with the environment ENV... (words for env, its options first) and wants one line matching LINE on its error
# output, nothing on its output, exit code 1 within 3 s, and no file beside it or in its home.
#   refused WHAT LINE ENV...
refused() {
  local what=$1 line=$2 rc lines
  shift 2
  step=$what
  local start
  start=$(now_ms)
  (cd "$tmp" && env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_CONFIG_HOME "$@" HOME="$tmp/home" \
    timeout 3 ./kolu >"$tmp/out.log" 2>"$tmp/kolu.log")
  rc=$?
  lines=$(wc -l <"$tmp/kolu.log")
  [ "$rc" -eq 1 ] || fail "$what: exit code $rc, not 1"
  [ "$lines" -eq 1 ] || fail "$what: $lines lines, not one: $(cat "$tmp/kolu.log")"
  grep -q -- "$line" "$tmp/kolu.log" || fail "$what: not the line $line: $(cat "$tmp/kolu.log")"
  [ -s "$tmp/out.log" ] && fail "$what: wrote on its output: $(cat "$tmp/out.log")"
  local written
  written=$(cd "$tmp" && find home -mindepth 1; ls | grep -i mrk)
  [ -z "$written" ] || fail "$what: wrote $written"
  # libdbus finding no session bus may start one through the X display (dbus-launch, from dbus-x11);
  # both programs would outlive us. Found by the home they were given.
  local p left=""
  for p in $(pgrep -x 'dbus-launch|dbus-daemon'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "HOME=$tmp/home" || continue
    left+=" $(tr '\0' ' ' <"/proc/$p/cmdline")"
    kill "$p"
  done
  [ -z "$left" ] || fail "$what: left running:$left"
  echo "$what: $(cat "$tmp/kolu.log") ($(($(now_ms) - start)) ms)"
}

refused "no display" "no display to show the window on (X11: DISPLAY is not set; Wayland: XDG_RUNTIME_DIR is not set)" \
  -u DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER
refused "a display nobody serves" "(X11 display $gone: .*; Wayland: XDG_RUNTIME_DIR is not set)" \
  -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY="$gone"
refused "no compositor in the runtime folder" "(X11 display $gone: .*; Wayland display $tmp/wayland-0: .*)" \
  -u SDL_VIDEODRIVER DISPLAY="$gone" XDG_RUNTIME_DIR="$tmp"
# Set empty, SDL_VIDEODRIVER is not set: the line names what was tried, not SDL's last resort.
refused "SDL_VIDEODRIVER empty, a display nobody serves" "(X11 display $gone: .*; Wayland: XDG_RUNTIME_DIR is not set)$" \
  -u XDG_RUNTIME_DIR SDL_VIDEODRIVER= DISPLAY="$gone"
# Wayland asked for, with nothing to open: our line alone, none of libwayland's.
refused "SDL_VIDEODRIVER=wayland, no runtime folder" "(SDL_VIDEODRIVER=wayland: XDG_RUNTIME_DIR is not set)" \
  -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland
for driver in dummy offscreen evdev; do
  refused "SDL_VIDEODRIVER=$driver" "(SDL_VIDEODRIVER=$driver: the video driver $driver shows no window)" \
    SDL_VIDEODRIVER=$driver
done
refused "no font" "no font: fontconfig has none" -u SDL_VIDEODRIVER FONTCONFIG_FILE="$tmp/nofonts.conf"
finish
