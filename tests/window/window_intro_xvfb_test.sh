#!/usr/bin/env bash
# The real window from the intro to the settings file: title-bar drags, the name entry, two options,
# minimise, close. KOLU_FOCUS says how the keys find the window: "window" (the default) gives it the
# input focus, as a click does on a desktop; "pointer" leaves the focus with the pointer (PointerRoot,
# X's own when no window manager gives one), and the pointer comes in from outside.
#   [KOLU_DESKTOP=...] [KOLU_FOCUS=window|pointer] window_intro_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
readonly DX=60 DY=40
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop
start_xvfb
start_kolu "$kolu"

# ---- looking

is_dark() { local r g b; read -r r g b <<<"$1" && ((r + g + b < 250)); }
is_blue() { local r g b; read -r r g b <<<"$1" && ((b > 180 && r < 130)); }

# Title bar from (200, 18), by DX, DY in absolute moves (as remote desktops and tablets send them), the
# button still held after it. The pauses let the game take the press (and read where the pointer is)
# before the pointer moves on.
drag_title_bar() {
  local x=$((left + 200)) y=$((top + 18))
  xdotool mousemove $x $y mousedown 1 && sleep 0.2 &&
    xdotool mousemove $((x + DX / 3)) $((y + DY / 3)) && sleep 0.1 &&
    xdotool mousemove $((x + DX)) $((y + DY)) && sleep 0.2
}

# The close picture's red and the minimise picture's blue, left of their white signs.
pictures_shown() { look_at 409 12 382 12 && is_red "${seen[0]}" && is_blue "${seen[1]}"; }

# ---- 1: a drag during the intro leaves the window where it is

step=intro-drag
# Once the logo has risen off row 636 its dark outline no longer crosses it.
logo_row=()
for x in $(seq 64 4 368); do logo_row+=("$x" 636); done
intro_running() {
  look_at 200 10 409 12 "${logo_row[@]}" || return 1
  if ! is_title "${seen[0]}"; then why="no title bar yet: $(seen_text)"; return 1; fi
  if ! is_title "${seen[1]}"; then why="the close picture shows already"; return 1; fi
  local c
  for c in "${seen[@]:2}"; do
    if is_dark "$c"; then why="the logo has not moved"; return 1; fi
  done
}
wait_for 15000 intro_running || die "the intro did not begin within 15 s ($why)"
left0=$left top0=$top
drag_title_bar && xdotool mouseup 1 || die "xdotool cannot drag"
# Had the name entry come before the press was taken, the drag would have counted: a machine too
# slow for this check, not a fault.
if where && look_at 409 12 && is_red "${seen[0]}"; then
  echo "NOTE: the intro ended during the drag; that drag is not judged"
else
  # That nothing moves is what is tested: a move would have shown within this.
  sleep 0.3
  where || die "the window is gone"
  [ "$left $top" = "$left0 $top0" ] ||
    fail "a drag during the intro moved the window from ($left0, $top0) to ($left, $top)"
fi

# The pointer comes to rest on the title bar while the intro runs, where the drag below begins without
# a motion: SDL 3 answers a press with its hit test at the last motion, made before the bar moved the
# window.
xdotool mousemove $((left0 + 200)) $((top0 + 18)) || die "cannot move the pointer"

# ---- 2: with the close picture shown the title bar drags the window

step=drag
name_entry() {
  pictures_shown || { why="close and minimise pictures: $(seen_text)"; return 1; }
  look_at 216 525 && is_white "${seen[0]}" || { why="the name field is $(seen_text), not white"; return 1; }
}
wait_for 15000 name_entry || die "no name entry within 15 s: $why"
left0=$left top0=$top
drag_title_bar || die "xdotool cannot drag"
# mutter 50, seen through its development kit, moves a window it drags a pixel more or less now and then.
slack=0
[ "$DESKTOP" = wayland ] && mutter_devkit && slack=1
moved() {
  local ex=$((left - left0 - DX)) ey=$((top - top0 - DY))
  ((ex < 0)) && ex=$((-ex))
  ((ey < 0)) && ey=$((-ey))
  ((ex <= slack && ey <= slack))
}
wait_for 3000 moved ||
  fail "a drag by ($DX, $DY) from ($left0, $top0) has the window at ($left, $top) while the button is held, not at ($((left0 + DX)), $((top0 + DY)))"
xdotool mouseup 1 || die "xdotool cannot release"
# Where it stays is what is tested: a window sent back on the release would have gone within this.
sleep 0.2
wait_for 3000 moved ||
  fail "the drag by ($DX, $DY) from ($left0, $top0) left the window at ($left, $top) once released"
# What shows there: the bar and the close picture where the window went, the bar no longer where it was.
mapfile -t seen < <("$xpixel" $((left + 200)) $((top + 10)) $((left + 409)) $((top + 12)) $((left0 + 200)) $((top0 + 10)))
is_title "${seen[0]}" && is_red "${seen[1]}" && ! is_title "${seen[2]}" ||
  fail "the frame after the drag shows bar, close picture, old bar: $(seen_text)"

# ---- 3: a name and Return lead to the table between games

step=name
case "${KOLU_FOCUS:-window}" in
  window) timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus" ;;
  pointer)
    # Window 1 is PointerRoot. The pauses let the focus follow the pointer out and back in.
    xdotool mousemove $((left - 20)) $((top + 300)) && xdotool windowfocus 1 && sleep 0.2 &&
      xdotool mousemove $((left + 216)) $((top + 300)) && sleep 0.3 || die "cannot leave the focus with the pointer"
    ;;
  *) die "unknown KOLU_FOCUS $KOLU_FOCUS" ;;
esac
xdotool type SPIELER && xdotool key Return || die "cannot type"
# Sand where the intro's green was; of the options, "bequemer Gegner" and "52 Karten" are on.
table_between() {
  look_at 30 600 400 600 216 160 143 214 143 234 143 264 143 284 || return 1
  why="margins, then dots of starker, bequemer, 104, 52: $(seen_text)"
  is_sand "${seen[0]}" && is_sand "${seen[1]}" && is_sand "${seen[2]}" &&
    ! is_on "${seen[3]}" && is_on "${seen[4]}" && ! is_on "${seen[5]}" && is_on "${seen[6]}"
}
wait_for 10000 table_between || die "no table between games within 10 s after the name ($why)"

# ---- 4: the captions " 104 Karten" and " starker Gegner" switch their options on

step=options
xdotool mousemove $((left + 175)) $((top + 263)) click 1 mousemove $((left + 175)) $((top + 213)) click 1 ||
  die "cannot click"
options_switched() {
  look_at 143 214 143 234 143 264 143 284 || return 1
  why="dots of starker, bequemer, 104, 52: $(seen_text)"
  is_on "${seen[0]}" && ! is_on "${seen[1]}" && is_on "${seen[2]}" && ! is_on "${seen[3]}"
}
wait_for 5000 options_switched || fail "the clicked captions did not switch their options within 5 s ($why)"

# ---- 5: minimise

step=minimise
# A pressed picture sits 1 px lower right: its left edge at x 373 gives way to the bar.
mini_pressed() { look_at 373 18 && is_title "${seen[0]}"; }
mini_released() { look_at 373 18 && ! is_title "${seen[0]}"; }
xdotool mousemove $((left + 385)) $((top + 18)) mousedown 1 || die "cannot press"
wait_for 5000 mini_pressed || fail "the minimise picture did not go down within 5 s (x 373: $(seen_text))"
xdotool mouseup 1 || die "cannot release"
# A compositor that minimises may hide the window before a look catches the picture up: the release
# was taken all the same.
hidden() { on_wayland && [ "$DESKTOP" != sway ] && ! where; }
deadline=$(($(now_ms) + 5000))
until { where && mini_released; } || hidden; do
  [ "$(now_ms)" -lt "$deadline" ] || { fail "the minimise picture did not come up within 5 s"; break; }
  sleep 0.05
done
# A window manager iconifies in its own time, and on the bare X server nothing does: no state to wait for.
sleep 0.5
alive "$kolu_pid" || die "kolu ended after the minimise"
if [ "$DESKTOP" = sway ]; then
  # sway has no minimised windows: it ignores the request, and the window stays.
  where || die "the window is gone after the minimise"
elif on_wayland; then
  # The compositor hides it, and nothing here could bring it back: the program is asked to end instead,
  # as a session that logs out asks it.
  where && fail "the minimised window still shows at ($left, $top)"
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  expect_exit "SIGTERM" "$start"
  screen_up=""
  expect_settings "[setup]" ral=1 r50=1 ri1=1 ri2=0
  finish
else
  where || die "the window is gone after the minimise"
  state=$(sed -n 's/^ *Map State: *//p' <<<"$info")
  echo "after the minimise the window is $state at ($left, $top); WM_STATE: $(xprop -id "$wid" WM_STATE | sed 's/^WM_STATE[^:]*: *//')"
  # Under Wine the window manager iconifies what Windows minimises.
  [ -n "$kolu_windows" ] && [ "$DESKTOP" = openbox ] && [ "$state" = IsViewable ] &&
    fail "the minimised window still shows under Wine and openbox"
  if [ "$state" != IsViewable ]; then
    # Something iconified it after all: show it again to go on.
    timeout 5 xdotool windowmap --sync "$wid" || die "cannot show the window again"
  fi
fi

# ---- 6: the close picture ends the program

step=close
close_pressed() { look_at 400 18 && is_title "${seen[0]}"; }
xdotool mousemove $((left + 412)) $((top + 18)) mousedown 1 || die "cannot press"
# The game still answers: the picture goes down.
wait_for 5000 close_pressed || die "the close picture did not go down within 5 s (x 400: $(seen_text))"
start=$(now_ms)
xdotool mouseup 1 || die "cannot release"
expect_exit "the close picture was released" "$start"

# ---- 7: the settings file beside the copied program

screen_up=""  # nothing left to see on it
expect_settings "[setup]" ral=1 r50=1 ri1=1 ri2=0

finish
