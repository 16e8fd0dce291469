#!/usr/bin/env bash
# The input focus following the pointer (PointerRoot, X's own when no window manager gives one) with
# another program's window beside the game: keys go where the pointer is. Over the game they reach it (the
# name, then Return starts a game); the focus the game took as the pointer came in goes back to the
# pointer as it leaves, so over the other window a Return goes there and starts nothing.
# Under a window manager the focus is its own: openbox gives it back to the window it focused last.
#   [KOLU_DESKTOP=bare] window_focus_pointer_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop xev stdbuf
[ "$DESKTOP" = bare ] || { echo "SKIP: the focus follows the pointer on the bare X server"; exit 77; }
start_xvfb
# The other window, in the top left corner, away from the game's, which opens centred; it logs its keys.
stdbuf -oL xev -geometry 300x300+0+0 -event keyboard >"$tmp/xev.log" 2>&1 &
desktop_pids+=($!)
await 'xdotool search --onlyvisible --name "^Event Tester$" >/dev/null 2>&1' "the other window did not show"
start_kolu "$kolu"

name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
wait_for 15000 name_entry || die "no name entry within 15 s"
focus() { xdotool getwindowfocus 2>/dev/null; }
# Window 1 is PointerRoot.
to_pointer() { xdotool windowfocus 1 || die "cannot leave the focus with the pointer"; }
# Keys the other window got: its KeyPress lines, with the key's name.
keys_there() { grep -c "KeyPress event" "$tmp/xev.log"; }

step=over-the-game
xdotool mousemove 150 150 && to_pointer && xdotool mousemove $((left + 216)) $((top + 300)) || die "cannot move the pointer"
await '[ "$(focus)" = "$wid" ]' "the game did not take the focus as the pointer came in (focus: $(focus))"
xdotool type SPIELER && xdotool key Return || die "cannot type"
table_between() {
  look_at 30 600 143 234 || return 1
  why="margin, dot of bequemer: $(seen_text)"
  is_sand "${seen[0]}" && is_on "${seen[1]}"
}
wait_for 10000 table_between || die "no table between games within 10 s after the name ($why)"
[ "$(keys_there)" -eq 0 ] || fail "keys typed over the game reached the other window: $(keys_there)"

step=over-the-other-window
xdotool mousemove 150 150 || die "cannot move the pointer"
await '[ "$(focus)" != "$wid" ]' "the game kept the focus as the pointer left it"
xdotool key Return || die "cannot press Return"
await '[ "$(keys_there)" -ge 1 ]' "the other window under the pointer did not get the Return (focus: $(focus))"
where && look_at 143 234 && is_on "${seen[0]}" ||
  fail "Return over the other window started a game (dot of bequemer: $(seen_text))"

step=back-over-the-game
xdotool mousemove $((left + 216)) $((top + 300)) || die "cannot move the pointer"
await '[ "$(focus)" = "$wid" ]' "the game did not take the focus again as the pointer came back (focus: $(focus))"
xdotool key Return || die "cannot press Return"
game_started() { look_at 143 234 && ! is_on "${seen[0]}"; }
wait_for 5000 game_started || fail "Return over the game did not start a game (dot of bequemer: $(seen_text))"

start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit SIGTERM "$start"
finish
