#!/usr/bin/env bash
# A whole game in the real window, played by dragging the open cards onto their rows; the result, "Neu",
# a second game ended with Esc, the settings file and a quiet log.   window_game_xvfb_test.sh KOLU XPIXEL
# Sections: looking, playing, 1: the name, 2: a whole game, 3: the result, 4: the next game, 5: the settings
# file.
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL}
xpixel=${2:?usage: $0 KOLU XPIXEL}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

readonly ROW_TOPS=(195 283 371 459)  # the player's rows: clubs, diamonds, spades, hearts
readonly SUITS=(clubs diamonds spades hearts)
readonly GRIP_X=20 GRIP_Y=40         # where a card is held, from its top-left corner
readonly STALL_MS=20000              # the game must get on within this

require_tools Xvfb xdotool xwininfo xprop
start_xvfb
start_kolu "$kolu"

# ---- looking

is_dark() { local r g b; read -r r g b <<<"$1" && ((r + g + b < 400)); }
# The main button's lower part: red shading while it works, grey while it is disabled.
is_button_red() { local r g b; read -r r g b <<<"$1" && ((r > 240 && g < 225 && b < 225 && g - b < 20 && b - g < 20)); }
is_orange() { local r g b; read -r r g b <<<"$1" && ((r > 240 && g > 180 && g < 240 && b > 110 && b < 200)); }

# The steps' pictures, numbered, beside where the test runs; a later run overwrites them.
shots=0
picture() {
  shots=$((shots + 1))
  local file
  file="$PWD/$(basename "$0" .sh)-$(printf %02d $shots)-$1.ppm"
  "$xpixel" -o "$file" && echo "picture: $file"
}

# The main button: enabled with its red shading, and whether the caption has descenders ("Stopp")
# or not ("Neu").
button_text=()
for x in $(seq 175 256); do button_text+=("$x" 648); done
button_low=()
for x in $(seq 175 256); do button_low+=("$x" 657); done
button_red() { look_at 176 660 && is_button_red "${seen[0]}"; }
row_has_dark() {
  look_at "$@" || return 1
  local c
  for c in "${seen[@]}"; do is_dark "$c" && return 0; done
  return 1
}

# The result panel: its frame in the bar's colour on four sides and the orange OK.
panel_shown() {
  look_at 63 300 367 300 200 197 200 436 215 405 || return 1
  is_title "${seen[0]}" && is_title "${seen[1]}" && is_title "${seen[2]}" && is_title "${seen[3]}" &&
    is_orange "${seen[4]}"
}

# One pixel in 20 each way over the window: whatever moves changes some of them.
grid=()
for y in $(seq 40 20 690); do
  for x in $(seq 6 20 426); do grid+=("$x" "$y"); done
done
# The player's total, which every card the player lays raises.
total_area=()
for y in $(seq 584 2 605); do
  for x in $(seq 80 2 134); do total_area+=("$x" "$y"); done
done
total_now() { look_at "${total_area[@]}" && echo "${seen[*]}"; }

# The suit of open card K from the value and pip in its top-left corner: each suit has its own hue.
# Sets suit to 0..3 (clubs, diamonds, spades, hearts) or -1 for an empty or used-up slot.
corner=()
for dy in $(seq 3 31); do
  for dx in $(seq 3 12); do corner+=("$dx" "$dy"); done
done
suit=-1 suit_counts=""
suit_of() {
  local x0=$((17 + 67 * $1)) i r g b hi lo best=0 total=0
  local -a n=(0 0 0 0) pts=()
  for ((i = 0; i < ${#corner[@]}; i += 2)); do pts+=($((x0 + corner[i])) $((50 + corner[i + 1]))); done
  look_at "${pts[@]}" || return 1
  for i in "${seen[@]}"; do
    read -r r g b <<<"$i"
    hi=$((r > g ? r : g)) hi=$((hi > b ? hi : b)) lo=$((r < g ? r : g)) lo=$((lo < b ? lo : b))
    ((hi - lo > 80)) || continue
    if ((b == hi)); then
      n[0]=$((n[0] + 1))
    elif ((g == hi)); then
      n[2]=$((n[2] + 1))
    elif (((g - b) * 4 > hi - lo)); then  # a hue above 15 degrees: orange
      n[1]=$((n[1] + 1))
    else
      n[3]=$((n[3] + 1))
    fi
  done
  suit=-1
  for i in 0 1 2 3; do
    total=$((total + n[i]))
    ((n[i] > n[best])) && best=$i
  done
  suit_counts="${n[*]}"
  # A card shows dozens of such pixels, nearly all of one hue.
  ((n[best] >= 20 && n[best] * 10 >= total * 9)) && suit=$best
  return 0
}

# ---- playing

state="" progress=$(now_ms) moves=0

# Waits for the player's turn (state=turn: "Stopp" enabled and nothing moving for 300 ms) or the result
# panel (state=result).
await_turn() {
  local frame prev="" since=0 t
  while :; do
    alive "$kolu_pid" || die "kolu ended during the game, after $moves moves of the player"
    t=$(now_ms)
    ((t - progress < STALL_MS)) || die "the game made no progress for $((STALL_MS / 1000)) s after $moves moves of the player"
    where || die "the window is gone"
    if panel_shown; then
      state=result
      return
    fi
    if button_red; then
      look_at "${grid[@]}" || die "cannot read the screen"
      frame="${seen[*]}"
      if [ "$frame" != "$prev" ]; then
        prev=$frame since=$t
      elif ((t - since >= 300)); then
        state=turn
        return
      fi
    else
      prev=""
    fi
    sleep 0.05
  done
}

# Holds open card K and drops it on row ROW in a few steps; the pauses let the game take the press and
# read where the pointer is before it moves on.
drag() {
  local k=$1 row=$2
  local ws=${WINDOW_SCALE:-1}
  local sx=$((left + (17 + 67 * k + GRIP_X) * ws)) sy=$((top + (50 + GRIP_Y) * ws))
  local ex=$((left + (25 + GRIP_X) * ws)) ey=$((top + (ROW_TOPS[row] + GRIP_Y) * ws))
  xdotool mousemove "$sx" "$sy" mousedown 1 && sleep 0.15 &&
    xdotool mousemove $((sx + (ex - sx) / 3)) $((sy + (ey - sy) / 3)) && sleep 0.1 &&
    xdotool mousemove $((sx + 2 * (ex - sx) / 3)) $((sy + 2 * (ey - sy) / 3)) && sleep 0.1 &&
    xdotool mousemove "$ex" "$ey" && sleep 0.15 && xdotool mouseup 1
}

# One card of the player laid on its row; a card that slides back is followed by another.
play_move() {
  local k tried=" " before deadline suits
  while :; do
    suits=""
    for k in 0 1 2 3 4 5; do
      suit_of "$k" || die "cannot read the screen"
      suits+=" $k:$( ((suit >= 0)) && echo "${SUITS[suit]}" || echo none)($suit_counts)"
      [[ $tried == *" $k "* ]] || [ "$suit" -lt 0 ] || break
    done
    if [ "$suit" -lt 0 ] || [[ $tried == *" $k "* ]]; then
      die "no open card left to try at move $((moves + 1)); slots:$suits"
    fi
    before=$(total_now) || die "cannot read the screen"
    drag "$k" "$suit" || die "xdotool cannot drag"
    # The button goes grey once the game has taken the drop, whether the card is laid or slides back:
    # the turn awaited next is not the one before the drop.
    deadline=$(($(now_ms) + 1500))
    while button_red && ! panel_shown && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
    await_turn
    if [ "$state" = result ] || [ "$(total_now)" != "$before" ]; then
      moves=$((moves + 1)) progress=$(now_ms)
      return
    fi
    echo "NOTE: the ${SUITS[suit]} card in slot $k came back; another one"
    tried+="$k "
  done
}

# ---- 1: the name
# The name entry, a name, the table, "Start".

step=name
wait_for 15000 name_entry || die "no name entry within 15 s ($why)"
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
xdotool type SPIELER || die "cannot type"
picture name
xdotool key Return || die "cannot press Return"

step=table
wait_for 10000 table_between || die "no table between games within 10 s after the name ($why)"
picture table
xdotool key Return || die "cannot press Return"

# ---- 2: a whole game

step=game
began=$(now_ms)
cpu0=$(cpu_ticks "$kolu_pid")
progress=$began
await_turn
while [ "$state" = turn ]; do
  play_move
  [ "$moves" -le 3 ] && picture "move$moves"
done
game_ms=$(($(now_ms) - began)) cpu1=$(cpu_ticks "$kolu_pid")
echo "the game ended after $moves moves of the player, $game_ms ms after Start"
# A figure for the tables of docs/ (bench/desktops.sh, bench/windows_first_frame.sh), not judged here.
awk -v t=$((cpu1 - cpu0)) -v hz="$(getconf CLK_TCK)" -v ms="$game_ms" -v d="$DESKTOP" \
  'BEGIN { printf "CPU over the game (%s): %.2f s of %.1f s = %.4f of wall\n", d, t / hz, ms / 1000, t / hz / (ms / 1000) }'
# 56 cards, eight of them the rows' aces: 48 moves once six lie open, half of them the player's.
[ "$moves" -eq 24 ] || fail "the game ended after $moves moves of the player, not 24"
picture result

# ---- 3: the result
# OK on the panel, then "Neu".

step=neu
xdotool mousemove $((left + (62 + 153) * ${WINDOW_SCALE:-1})) $((top + (195 + 198) * ${WINDOW_SCALE:-1})) click 1 || die "cannot click"  # OK's middle
neu_shown() {
  why="the result panel is still there"
  panel_shown && return 1
  why="the table between games does not show"
  table_between || return 1
  why="the main button is not enabled: $(look_at 176 660 && seen_text)"
  button_red || return 1
  why="the main button shows no caption"
  row_has_dark "${button_text[@]}" || return 1
  why="the main button's caption has descenders, as \"Stopp\" has"
  ! row_has_dark "${button_low[@]}"
}
wait_for 5000 neu_shown || fail "no \"Neu\" within 5 s after OK: $why"
picture neu

# ---- 4: the next game
# Left with Esc after two moves.

step=second
xdotool key Return || die "cannot press Return"
moves=0 progress=$(now_ms)
await_turn
[ "$state" = turn ] || die "the second game ended before it began"
for _ in 1 2; do
  play_move
  [ "$state" = turn ] || die "the second game ended after $moves moves"
done
picture second
start=$(now_ms)
xdotool key Escape || die "cannot send Esc"
expect_exit Esc "$start"

# ---- 5: the settings file
# And what the program printed.

screen_up=""  # nothing left to see on it
step=end
# The options as they are by default: none was touched.
if expect_settings "[setup]" ral=0 r50=0 ri1=1 ri2=0; then
  keys=$(grep -c = "$ini")
  [ "$keys" -eq 4 ] || { fail "kluini.mrk holds $keys keys, not 4"; sed 's/^/kluini.mrk: /' "$ini"; }
fi
if grep -qiE 'error|fail|warn|fatal|abort|assert|sanitizer|leak|cannot|unable|fehler|segmentation|exception' "$tmp/kolu.log"; then
  fail "kolu printed what looks like an error"
elif [ -s "$tmp/kolu.log" ]; then
  echo "NOTE: kolu printed:"
  sed 's/^/kolu: /' "$tmp/kolu.log"
fi

finish
