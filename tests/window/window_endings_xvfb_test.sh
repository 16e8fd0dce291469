#!/usr/bin/env bash
# Every way the real window's program ends writes the settings: SIGTERM, SIGINT and SIGHUP as a close
# (exit code 0), also while the display server does not answer, and a lost display before the process
# ends as it always did there (exit code 1): the X server's end, or under Wayland the compositor's; a
# closed error output changes none of it, and under nohup a hang-up ends nothing. A settings file of
# 100 GB is none: the window shows as always, and the file stays as it was.   [KOLU_DESKTOP=...] window_endings_xvfb_test.sh KOLU [XPIXEL]
# (XPIXEL: under the compositor the window is found by its pixels)
set -uo pipefail

kolu=${1:?usage: $0 KOLU [XPIXEL]}
xpixel=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
defaults=("[setup]" "ral=0" "r50=0" "ri1=1" "ri2=0")

require_tools Xvfb xdotool xprop

# Ends kolu by CAUSE (a signal's name, or "lost" for the display's end), then wants exit code RC and
# the settings file.   ending CAUSE RC
ending() {
  step=$1
  rm -f "$ini"
  start_xvfb
  start_kolu "$kolu"
  sleep 1  # inside the fade-in's waits
  local start
  start=$(now_ms)
  if [ "$1" = lost ] && on_wayland; then
    kill "${desktop_pids[0]}"  # the compositor
  elif [ "$1" = lost ]; then
    screen_up=""
    kill "$xvfb_pid" && wait "$xvfb_pid"
    xvfb_pid=""
  else
    kill -"$1" "$kolu_pid"
  fi
  while alive "$kolu_pid" && [ $(($(now_ms) - start)) -lt 3000 ]; do sleep 0.02; done
  alive "$kolu_pid" && die "kolu still runs 3 s after $1"
  wait "$kolu_pid"
  local rc=$?
  kolu_pid=""
  [ "$rc" -eq "$2" ] || fail "after $1 kolu ended with exit code $rc, not $2"
  expect_settings "${defaults[@]}" || true
  stop_desktops
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}

step=huge
start_xvfb
truncate -s 100G "$ini" || die "cannot make a sparse file of 100 GB"
before=$(stat -c '%i %s %Y' "$ini")
t0=$(now_ms)
start_kolu "$kolu"
echo "the window showed $(($(now_ms) - t0)) ms after the start, beside a settings file of 100 GB"
sleep 1
timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
start=$(now_ms)
xdotool key Escape || die "cannot send Esc"
expect_exit Esc "$start"
[ "$(stat -c '%i %s %Y' "$ini")" = "$before" ] || fail "the file of 100 GB was changed: $(stat -c '%i %s %Y' "$ini")"
stop_desktops
kill "$xvfb_pid" && wait "$xvfb_pid"
xvfb_pid=""

ending TERM 0
ending INT 0
ending HUP 0
ending lost 1
if on_wayland; then
  grep -q 'lost the connection to the Wayland compositor' "$tmp/kolu.log" || fail "no word on the lost compositor"
  # One line tells the player: SDL 3.4 has one of its own on the lost connection.
  others=$(grep -i 'connection' "$tmp/kolu.log" | grep -v 'lost the connection to the Wayland compositor')
  [ -z "$others" ] || fail "a second line on the lost compositor: $others"
else
  grep -q 'X connection to .* broken\|XIO' "$tmp/kolu.log" || fail "Xlib's word on the lost display is missing"
fi
# The display server stopped (kill -STOP: the X server, or the compositor): a signal ends kolu within a
# second all the same, exit code 0, with the settings written while the server is still stopped.
#   frozen SIGNAL
frozen() {
  step=frozen-$1
  rm -f "$ini"
  start_xvfb
  start_kolu "$kolu"
  sleep 1  # the fade-in presents a frame every 44 ms: the next one waits on the stopped server
  local server=$xvfb_pid start rc
  on_wayland && server=${desktop_pids[0]}
  kill -STOP "$server"
  sleep 0.3
  start=$(now_ms)
  kill -"$1" "$kolu_pid"
  while alive "$kolu_pid" && [ $(($(now_ms) - start)) -lt 1000 ]; do sleep 0.02; done
  if alive "$kolu_pid"; then
    fail "kolu still runs 1 s after SIG$1 with its display server stopped"
    kill -KILL "$kolu_pid"
  else
    echo "kolu ended $(($(now_ms) - start)) ms after SIG$1, its display server stopped"
  fi
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  expect_settings "${defaults[@]}" || true
  kill -CONT "$server"
  [ "$rc" -eq 0 ] || fail "after SIG$1 with the server stopped kolu ended with exit code $rc, not 0"
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}
frozen TERM
frozen INT
frozen HUP

# At rest (the name entry waits for keys only), while the compositor answers, a signal closes the window
# as the player would: the protocol log shows the window's surface destroyed, which the deadline's end
# never sends.
if on_wayland && [ -n "$xpixel" ]; then
  step=idle-TERM
  rm -f "$ini"
  start_xvfb
  kolu_env=(WAYLAND_DEBUG=client)
  start_kolu "$kolu"
  kolu_env=()
  name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
  wait_for 15000 name_entry || die "no name entry within 15 s"
  sleep 0.5
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  expect_exit SIGTERM "$start" && expect_settings "${defaults[@]}"
  grep -qE -- '-> wl_surface[@#][0-9]+\.destroy\(\)' "$tmp/kolu.log" ||
    fail "SIGTERM at rest did not close the window: no surface destroyed in the protocol log"
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
fi

# Started by a launcher that closed its error output: the settings are written before the line that
# goes nowhere, and writing it does not end the program by SIGPIPE.
closed_stderr=1 ending lost 1

# Started with SIGHUP ignored (nohup): a hang-up leaves it running, a SIGTERM then ends it as always.
step=nohup
rm -f "$ini"
start_xvfb
kolu_signals="--default-signal=INT --ignore-signal=HUP" start_kolu "$kolu"
sleep 1
kill -HUP "$kolu_pid"
sleep 1
alive "$kolu_pid" || fail "under nohup a hang-up ended kolu"
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit TERM "$start" && expect_settings "${defaults[@]}"
stop_desktops
kill "$xvfb_pid" && wait "$xvfb_pid"
xvfb_pid=""
finish
