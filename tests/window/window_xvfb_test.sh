#!/usr/bin/env bash
# The real window on a virtual X server of its own: size, place, no decorations, title bar and frame
# colours, and Esc ending the program.   [KOLU_DESKTOP=...] window_xvfb_test.sh KOLU XPIXEL
# Under the compositor the window is found by its 432 x 700 frame, and the compositor places it.
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
readonly W=432 H=700
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xwininfo xprop od
start_xvfb
# Under the window manager a panel along the top: the window is centred on what it leaves (the usable
# area), not on the whole screen.
panel=0
if [ "$DESKTOP" = openbox ]; then
  panel=100
  # A panel mapped while openbox still sets itself up can go unseen: then it is mapped anew.
  for _ in 1 2 3 4 5; do
    "$xpixel" -p $panel &
    desktop_pids+=($!)
    for _ in $(seq 40); do
      xprop -root _NET_WORKAREA | grep -q "= 0, $panel, $SW, $((SH - panel))" && break 2
      sleep 0.05
    done
    kill "${desktop_pids[-1]}"
  done
  xprop -root _NET_WORKAREA | grep -q "= 0, $panel, $SW, $((SH - panel))" ||
    die "openbox does not leave the panel out of the work area: $(xprop -root _NET_WORKAREA)"
fi
# A compositor shows the fade-in: pictures of the screen through its first 2 s, looked at once the
# window's place is known.
if on_wayland; then
  (for i in $(seq -w 0 39); do "$xpixel" -o "$tmp/fade$i.ppm"; sleep 0.05; done) &
  shots_pid=$!
fi
start_kolu "$kolu"

# ---- the window itself

if ! on_wayland; then
  info=$(xwininfo -id "$wid") || die "xwininfo cannot read window $wid"
  width=$(field Width) height=$(field Height)
  [ "$width $height" = "$W $H" ] || fail "client size is ${width}x$height, not ${W}x$H"

  hints=$(xprop -id "$wid" _MOTIF_WM_HINTS)
  # flags, functions, decorations, ...: the decorations field is in force and asks for none.
  if [[ ! $hints =~ =\ (0x[0-9a-f]+),\ 0x[0-9a-f]+,\ 0x0(,|$) ]] || (((BASH_REMATCH[1] & 2) == 0)); then
    fail "the window does not ask to be undecorated: $hints"
  fi
  # The desktop file's name, for docks to find its icon (under Wine the class is Wine's: the program's
  # file name); the old title as what its type says.
  if [[ $kolu != *.exe ]]; then
    xprop -id "$wid" WM_CLASS | grep -qF '"de.zeksoftware.kolu", "de.zeksoftware.kolu"' ||
      fail "the window class is not the desktop file's name: $(xprop -id "$wid" WM_CLASS)"
  fi
  [ "$(xprop -id "$wid" WM_NAME)" = "WM_NAME(STRING) = \"KOLU$(printf '\302\240') \"" ] ||
    fail "WM_NAME is not the caption in Latin-1: $(xprop -id "$wid" WM_NAME)"
fi

# ---- the fade-in

# The "R G B" of screen point X Y in the picture FILE (a binary PPM with a header of three lines).
ppm_pixel() {
  local header
  header=$(head -n3 "$3" | wc -c)
  od -An -tu1 -j $((header + ($2 * SW + $1) * 3)) -N3 "$3" | xargs
}
if on_wayland; then
  step=fade-in
  wait "$shots_pid"
  where || die "the window is gone"
  # What the pictures had in the title bar: some of them between the compositor's background there and
  # the title bar's colour in every channel, as a window partly opaque shows. A colour brighter than both
  # is alpha that was not premultiplied. The background is the first that is not black: the compositor's
  # window may show before its first paint.
  x=$((left + 200)) y=$((top + 18))
  before=""
  for f in "$tmp"/fade*.ppm; do
    before=$(ppm_pixel $x $y "$f")
    [ "$before" != "0 0 0" ] && break
  done
  read -r -a from <<<"$before"
  read -r -a to <<<"$TITLE"
  is_between() {
    local -a c
    read -r -a c <<<"$1"
    local i lo hi
    for i in 0 1 2; do
      lo=$((from[i] < to[i] ? from[i] : to[i])) hi=$((from[i] > to[i] ? from[i] : to[i]))
      ((c[i] >= lo - 2 && c[i] <= hi + 2)) || return 1
    done
  }
  between=0 seen_there=()
  for f in "$tmp"/fade*.ppm; do
    c=$(ppm_pixel $x $y "$f")
    seen_there+=("${c// /,}")
    [ "$c" != "$before" ] && [ "$c" != "$TITLE" ] && is_between "$c" && between=$((between + 1))
  done
  rm -f "$tmp"/fade*.ppm
  echo "the fade-in: $between of ${#seen_there[@]} pictures between RGB(${before// /,}) and the title bar's"
  [ "$between" -ge 2 ] || fail "no fade-in: no two pictures between RGB(${before// /,}) and the title bar's colour in every channel (${seen_there[*]})"
fi

# ---- what it shows once the fade-in and the intro's pause are over

# Window-relative points and the colour each must have; "table" means greenish and not the frame's colour.
checks=(
  "200 10 title" "300 30 title" "216 35 title" "216 36 table"  # title bar, 36 px high
  "0 400 title" "2 400 title" "3 400 table"                    # left edge, 3 px
  "431 400 title" "429 400 title" "428 400 table"              # right edge
  "216 699 title" "216 697 title" "216 696 table"              # bottom edge
  "30 250 table" "400 600 table"                               # margins no logo or field reaches
)
# Where the caption and the icon lie: each of the two must show some pixel not of the bar's colour.
caption=() icon=()
for x in $(seq 36 140); do caption+=("$x 18"); done
for d in $(seq 2 33); do icon+=("$d $d" "$((35 - d)) $d"); done

screen_points() {
  local p
  for p in "$@"; do
    read -r x y _ <<<"$p"
    echo "$((left + x)) $((top + y))"
  done
}

look() {
  problems=()
  where || { problems+=("the window is gone"); return 1; }
  local want_left=$(((SW - W) / 2)) want_top=$((panel + (SH - panel - H) / 2))
  on_wayland || [ "$left $top" = "$want_left $want_top" ] ||
    problems+=("the window is at ($left, $top), not centred at ($want_left, $want_top)")

  local -a got
  mapfile -t got < <(screen_points "${checks[@]}" | xargs "$xpixel")
  [ ${#got[@]} -eq ${#checks[@]} ] || { problems+=("cannot read the screen"); return 1; }
  local i
  for i in "${!checks[@]}"; do
    read -r x y kind <<<"${checks[i]}"
    read -r r g b <<<"${got[i]}"
    if [ "$kind" = title ]; then
      [ "${got[i]}" = "$TITLE" ] || problems+=("($x, $y) is RGB(${got[i]// /, }), not the title bar's RGB(128, 64, 64)")
    elif [ "${got[i]}" = "$TITLE" ] || ((g <= r || g <= b)); then
      problems+=("($x, $y) is RGB(${got[i]// /, }), not the green table")
    fi
  done

  # The caption is white; the icon has colours of its own.
  screen_points "${caption[@]}" | xargs "$xpixel" | grep -q '^2[2-5][0-9] 2[2-5][0-9] 2[2-5][0-9]$' ||
    problems+=("no white caption along y = 18 from x = 36 to 140")
  screen_points "${icon[@]}" | xargs "$xpixel" | grep -qv "^$TITLE\$" ||
    problems+=("the icon's square at (2, 2) shows nothing but the bar's colour")
  [ ${#problems[@]} -eq 0 ]
}

# A loaded machine may be slow to paint: look again for a while before failing.
deadline=$(($(now_ms) + 10000))
until look; do
  [ "$(now_ms)" -lt "$deadline" ] && alive "$kolu_pid" || break
  sleep 0.25
done
for p in "${problems[@]}"; do fail "$p"; done

# ---- Esc ends it

alive "$kolu_pid" || die "kolu ended on its own"
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
# With the focus on the window, a key without --window goes through XTEST like a real key press.
start=$(now_ms)
xdotool key Escape || die "cannot send Esc"
expect_exit Esc "$start"

finish
