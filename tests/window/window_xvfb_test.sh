#!/usr/bin/env bash
# The real window on a virtual X server of its own: size, place, no decorations, title bar and frame
# colours, and Esc ending the program.   window_xvfb_test.sh KOLU XPIXEL
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
readonly SW=1280 SH=1024 W=432 H=700
readonly TITLE="128 64 64"

for tool in Xvfb xdotool xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

tmp=$(mktemp -d)
xvfb_pid="" kolu_pid=""
cleanup() {
  [ -n "$kolu_pid" ] && kill -KILL "$kolu_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
die() {
  echo "FAIL: $*"
  [ -s "$tmp/kolu.log" ] && sed 's/^/kolu: /' "$tmp/kolu.log"
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Running: neither gone (the shell reaps its children by itself) nor a zombie not yet reaped.
alive() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [ "$state" != Z ]
}

# The server picks a free display itself and names it once it accepts clients, so tests running
# side by side never race for a number. Without -noreset it would forget the atoms below whenever
# the last client disconnects.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 ${SW}x${SH}x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
deadline=$(($(now_ms) + 10000))
until [ -s "$tmp/display" ]; do
  alive "$xvfb_pid" || { cat "$tmp/xvfb.log"; die "Xvfb did not start"; }
  [ "$(now_ms)" -lt "$deadline" ] || die "Xvfb did not name its display within 10 s"
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$tmp/display")"
unset XAUTHORITY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

# A window manager would have made the decoration hint's name known; SDL only sets hints it can name.
xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 && xprop -root -remove _MOTIF_WM_HINTS ||
  die "cannot prepare the X server"

# A copy in a directory of its own: no settings file from an earlier run, none left behind.
cp "$kolu" "$tmp/kolu" || die "cannot copy $kolu"
"$tmp/kolu" >"$tmp/kolu.log" 2>&1 &
kolu_pid=$!

wid=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^KOLU')
[ -n "$wid" ] || die "no visible window named KOLU within 15 s"

# ---- the window itself

info=$(xwininfo -id "$wid") || die "xwininfo cannot read window $wid"
field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
width=$(field Width) height=$(field Height)
[ "$width $height" = "$W $H" ] || fail "client size is ${width}x$height, not ${W}x$H"

hints=$(xprop -id "$wid" _MOTIF_WM_HINTS)
# flags, functions, decorations, ...: the decorations field is in force and asks for none.
if [[ ! $hints =~ =\ (0x[0-9a-f]+),\ 0x[0-9a-f]+,\ 0x0(,|$) ]] || (((BASH_REMATCH[1] & 2) == 0)); then
  fail "the window does not ask to be undecorated: $hints"
fi

# ---- what it shows once the fade-in and the intro's pause are over

sleep 2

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
  info=$(xwininfo -id "$wid") || { problems+=("the window is gone"); return 1; }
  left=$(field 'Absolute upper-left X') top=$(field 'Absolute upper-left Y')
  local want_left=$(((SW - W) / 2)) want_top=$(((SH - H) / 2))
  [ "$left $top" = "$want_left $want_top" ] ||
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
while alive "$kolu_pid" && [ $(($(now_ms) - start)) -lt 3000 ]; do sleep 0.02; done
if alive "$kolu_pid"; then
  fail "kolu still runs 3 s after Esc"
else
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  [ "$rc" -eq 0 ] || fail "kolu ended with exit code $rc after Esc"
  echo "kolu ended $(($(now_ms) - start)) ms after Esc"
fi

if [ "$failures" -gt 0 ]; then
  [ -s "$tmp/kolu.log" ] && sed 's/^/kolu: /' "$tmp/kolu.log"
  exit 1
fi
echo "PASS"
