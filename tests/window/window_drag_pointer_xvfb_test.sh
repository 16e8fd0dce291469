#!/usr/bin/env bash
# Under a Wayland compositor the pointer is hidden while the player drags a card, as on X11: the
# protocol log (WAYLAND_DEBUG) of a card's press and release shows the pointer's image taken away
# (wl_pointer.set_cursor with no surface) after the press and before the release, and given back (with
# a surface) after the release.   KOLU_DESKTOP=sway|weston|wayland window_drag_pointer_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
on_wayland || { echo "SKIP: $DESKTOP is no Wayland compositor"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop
start_xvfb
kolu_env=(WAYLAND_DEBUG=client)
start_kolu "$kolu"
log=$tmp/kolu.log

step=name
name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
wait_for 15000 name_entry || die "no name entry within 15 s"
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
xdotool type SPIELER && xdotool key Return || die "cannot type the name"
table_between() { look_at 30 600 400 600 && is_sand "${seen[0]}" && is_sand "${seen[1]}"; }
wait_for 10000 table_between || die "no table between games within 10 s after the name"
xdotool key Return || die "cannot press Return"

# The player's turn: "Stopp" enabled (its red shading) and the cards still for 300 ms.
step=turn
is_button_red() { local r g b; read -r r g b <<<"$1" && ((r > 240 && g < 225 && b < 225 && g - b < 20 && b - g < 20)); }
cards=()
for x in $(seq 20 12 420); do cards+=("$x" 80 "$x" 300); done
still="" since=0
players_turn() {
  look_at 176 660 && is_button_red "${seen[0]}" || { still=""; return 1; }
  look_at "${cards[@]}" || return 1
  local now
  now=$(now_ms)
  [ "${seen[*]}" = "$still" ] || { still="${seen[*]}" since=$now; return 1; }
  ((now - since >= 300))
}
wait_for 30000 players_turn || die "no turn of the player within 30 s after Start"

# The first open card, held by its middle and dragged down a little: it slides back or is laid, and
# either way the drag ends with the release.
step=drag
ws=${WINDOW_SCALE:-1}
x=$((left + 48 * ws)) y=$((top + 90 * ws))
presses=$(grep -c 'wl_pointer[@#][0-9]*\.button(.*, 272, 1)' "$log")
# In the log after the press: the image taken away (the press taken), and after the release given back.
log_after_press() {
  awk -v skip="$presses" -v want="$1" '/wl_pointer[@#][0-9]+\.button\(.*, 272, 1\)/ && ++n > skip { go = 1 }
    go && /-> wl_pointer[@#][0-9]+\.set_cursor\([0-9]+, nil, 0, 0\)/ { hidden = 1 }
    go && /wl_pointer[@#][0-9]+\.button\(.*, 272, 0\)/ { up = 1 }
    up && /-> wl_pointer[@#][0-9]+\.set_cursor\([0-9]+, wl_surface[@#]/ { shown = 1 }
    END { exit !(want == "hidden" ? hidden : shown) }' "$log"
}
image_hidden() { log_after_press hidden; }
released() { log_after_press shown; }
xdotool mousemove "$x" "$y" mousedown 1 || die "xdotool cannot press"
wait_for 5000 image_hidden || true
xdotool mousemove "$x" $((y + 20 * ws)) && xdotool mousemove "$x" $((y + 40 * ws)) && xdotool mouseup 1 ||
  die "xdotool cannot drag"
wait_for 5000 released || true

# What the protocol log holds from the press on: a press, the image taken away, the release, an image
# given back; each line's place in the log tells the order.
after_press=$(awk -v skip="$presses" '/wl_pointer[@#][0-9]+\.button\(.*, 272, 1\)/ && ++n > skip { go = 1 } go' "$log")
[ -n "$after_press" ] || die "the log has no press of the left button: $(grep -m3 'button(' "$log")"
line_of() { grep -n -m1 -E -e "$1" <<<"$after_press" | cut -d: -f1; }
release=$(line_of 'wl_pointer[@#][0-9]+\.button\(.*, 272, 0\)')
hidden=$(line_of '-> wl_pointer[@#][0-9]+\.set_cursor\([0-9]+, nil, 0, 0\)')
[ -n "$release" ] || die "the log has no release of the left button after the press"
echo "in the log after the press: the release at line $release, the image taken away at line ${hidden:-none}"
if [ -z "$hidden" ] || ((hidden > release)); then
  fail "the pointer's image is not taken away between the press and the release"
else
  shown=$(tail -n +"$release" <<<"$after_press" | grep -c -E -- '-> wl_pointer[@#][0-9]+\.set_cursor\([0-9]+, wl_surface[@#]')
  [ "$shown" -gt 0 ] || fail "the pointer's image is not given back after the release"
fi

step=escape
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit SIGTERM "$start"
finish
