#!/usr/bin/env bash
# A name with an umlaut typed on a German keyboard, shown on the table between games as the snapshot tool
# draws it, and the whole frame there as the tool draws that state.
#   [KOLU_DESKTOP=bare|openbox] window_name_xvfb_test.sh KOLU XPIXEL SNAPSHOT
# SNAPSHOT is the tool of the same build (snapshot.exe of a Windows build runs under Wine as well).
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL SNAPSHOT}
xpixel=${2:?usage: $0 KOLU XPIXEL SNAPSHOT}
snapshot=${3:?usage: $0 KOLU XPIXEL SNAPSHOT}
readonly NAME="Jürgen" PLAIN="Jurgen"
# The player's name above the left column, with room around it.
readonly LABEL=(10 160 140 40)
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
on_wayland && { echo "SKIP: the keyboard layout is the X server's"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop setxkbmap
start_xvfb
# Ü is a key of its own there. On a US layout xdotool maps it to a spare key code for the moment, which
# Wine reads as ü: not what a player's keyboard sends.
setxkbmap -layout de || die "cannot set the German keyboard layout"
start_kolu "$kolu"

# The tool's pictures of the table with each name, drawn as the program's own build draws them.
draw() {
  local out=$1 name=$2
  printf '%s\n' "$name" >"$tmp/name.txt"
  local -a run=("$snapshot")
  [[ $snapshot == *.exe ]] && run=(wine "$snapshot")
  "${run[@]}" --name-file "$tmp/name.txt" between "$out" >"$tmp/snapshot.log" 2>&1 ||
    die "the snapshot tool cannot draw the table for $name: $(tr '\n' ' ' <"$tmp/snapshot.log")"
}
draw "$tmp/named.ppm" "$NAME"
draw "$tmp/plain.ppm" "$PLAIN"

step=name
name_entry() {
  look_at 409 12 216 525 || return 1
  why="close picture, name field: $(seen_text)"
  ! is_title "${seen[0]}" && is_white "${seen[1]}"
}
wait_for 15000 name_entry || die "no name entry within 15 s ($why)"
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
xdotool type "$NAME" && xdotool key Return || die "cannot type"

step=table
table_between() {
  look_at 30 600 400 600 216 160 || return 1
  why="the margins are $(seen_text)"
  is_sand "${seen[0]}" && is_sand "${seen[1]}" && is_sand "${seen[2]}"
}
wait_for 10000 table_between || die "no table between games within 10 s after the name ($why)"
# Off the window: the pointer over a control would light it up.
xdotool mousemove $((SW - 1)) $((SH - 1)) || die "cannot move the pointer"

# How many pixels of the rectangle X Y W H differ from the picture FILE, its corner on the window's.
differ() { "$xpixel" -c "$left" "$top" "$1" "${@:2}"; }
# The label as drawn with the umlaut and not as without it: nearly all of its differences to the plain
# name's picture are the dots.
named_label() {
  where || return 1
  local near far
  near=$(differ "$tmp/named.ppm" "${LABEL[@]}") && far=$(differ "$tmp/plain.ppm" "${LABEL[@]}") || return 1
  why="the name's label differs from $NAME's by $near pixels and from $PLAIN's by $far"
  ((near * 2 < far && near * 100 <= LABEL[2] * LABEL[3]))
}
wait_for 5000 named_label || fail "the table does not show the name as ${NAME^^}: $why"
echo "$why"

# The whole frame, off by at most 8 in a channel at 1 pixel in 100 at most (the caret's blink, a hint).
whole_frame() {
  local n
  n=$(differ "$tmp/named.ppm" 0 0 432 700) || return 1
  why="$n of its 302400 pixels differ from the snapshot tool's"
  ((n * 100 <= 432 * 700))
}
wait_for 5000 whole_frame || fail "the table between games: $why"
echo "the table between games: $why"

step=escape
start=$(now_ms)
xdotool key Escape || die "cannot send Esc"
expect_exit Esc "$start"
finish
