#!/usr/bin/env bash
# Where the Windows build keeps its settings, under Wine: beside the program when its folder is writable
# (portable), else in %APPDATA%\KOLU\kluini.mrk, read from there at the start and written there at Esc.
#   window_settings_wine_test.sh KOLU.exe XPIXEL writable|readonly
# The read-only folder is a read-only bind mount, for root too (whom permission bits do not stop), in a
# mount namespace of the test's own, where Wine's server (which opens the program's files) runs as well.
# Without the right to mount, that case is skipped.
set -uo pipefail

kolu=${1:?usage: $0 KOLU.exe XPIXEL writable|readonly}
xpixel=${2:?usage: $0 KOLU.exe XPIXEL writable|readonly}
mode=${3:?usage: $0 KOLU.exe XPIXEL writable|readonly}
case "$mode" in writable | readonly) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
if [ "$mode" = readonly ] && [ -z "${KOLU_MOUNT_NS:-}" ]; then
  command -v unshare >/dev/null && unshare -m true 2>/dev/null ||
    { echo "SKIP: no mount namespace here (no right to mount)"; exit 77; }
  KOLU_MOUNT_NS=1 exec unshare -m bash "$0" "$@"
fi
KOLU_DESKTOP=${KOLU_DESKTOP:-openbox}
source "$(dirname "${BASH_SOURCE[0]}")/../window/xvfb_common.sh"
[[ $kolu == *.exe ]] || { echo "SKIP: $kolu is no Windows build"; exit 77; }

require_tools Xvfb xdotool xwininfo xprop
# The program's folder, made read-only once the program is in it.
app="$tmp/app"
mkdir "$app" && cp "$kolu" "$app/kolu.exe" || die "cannot copy $kolu"
if [ "$mode" = readonly ]; then
  mount --bind "$app" "$app" && mount -o remount,bind,ro "$app" || { echo "SKIP: no read-only bind mount here"; exit 77; }
  touch "$app/probe" 2>/dev/null && die "the read-only folder takes files"
fi
start_xvfb
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
# The mount goes before the temp folder: a read-only folder in it could not be removed.
# cleanup reads the test's own exit status.
trap 'rc=$?; wine_env_stop; if [ "$mode" = readonly ]; then umount "$app"; fi; (exit $rc); cleanup' EXIT
wine_env_start || die "cannot make a Wine prefix"
kolu_windows=1

# The player's roaming folder as Wine has it.
appdata=$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r') && [[ $appdata == ?:\\* ]] ||
  die "Wine names no APPDATA: $appdata"
roaming=$(winepath -u "$appdata" 2>/dev/null) && [ -d "$roaming" ] || die "no folder for $appdata"
roaming_ini="$roaming/KOLU/kluini.mrk"
beside="$app/kluini.mrk"
if [ "$mode" = readonly ]; then
  # The options the program must read from there: the strong opponent, 104 cards.
  mkdir -p "$roaming/KOLU" && printf '[setup]\r\nral=1\r\nr50=1\r\nri1=1\r\nri2=0\r\n' >"$roaming_ini" ||
    die "cannot write $roaming_ini"
fi
kolu_run=(wine "$app/kolu.exe")
launch
wid=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^KOLU')
[ -n "$wid" ] || die "no visible window named KOLU within 15 s"

step=name
name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
wait_for 15000 name_entry || die "no name entry within 15 s"
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
xdotool type SPIELER && xdotool key Return || die "cannot type"

# The dots of starker, bequemer, 104, 52: as the settings read say.
step=options
if [ "$mode" = readonly ]; then want="on off on off"; else want="off on off on"; fi
options_read() {
  look_at 30 600 143 214 143 234 143 264 143 284 || return 1
  is_sand "${seen[0]}" || { why="no table between games: $(seen_text)"; return 1; }
  local got="" c
  for c in "${seen[@]:1}"; do got+="$(is_on "$c" && echo on || echo off) "; done
  why="the option dots are ${got% }, not $want"
  [ "${got% }" = "$want" ]
}
wait_for 10000 options_read || fail "after the name: $why"
# Switched off again: what is written at the end is what the window had, not what was read.
xdotool mousemove $((left + 175)) $((top + 233)) click 1 || die "cannot click"
options_switched() {
  look_at 143 214 143 234 || return 1
  why="the dots of starker, bequemer are $(seen_text)"
  ! is_on "${seen[0]}" && is_on "${seen[1]}"
}
wait_for 5000 options_switched || fail "a click on \" bequemer Gegner\" did not switch it on: $why"

step=escape
start=$(now_ms)
xdotool key Escape || die "cannot send Esc"
expect_exit Esc "$start"
screen_up=""

if [ "$mode" = writable ]; then
  ini=$beside
  expect_settings "[setup]" ral=0 r50=0 ri1=1 ri2=0
  [ -e "$roaming/KOLU" ] && fail "a portable copy made $appdata\\KOLU"
else
  [ -e "$beside" ] && fail "a settings file beside the program in a read-only folder"
  ini=$roaming_ini
  expect_settings "[setup]" ral=0 r50=1 ri1=1 ri2=0
fi
finish
