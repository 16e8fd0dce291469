#!/usr/bin/env bash
# Every way the real window's program ends writes the settings: SIGTERM, SIGINT and SIGHUP as a close
# (exit code 0), also while the display server does not answer, and a lost display before the process
# ends as it always did there (exit code 1): the X server's end, or under Wayland the compositor's; a
# closed error output changes none of it, and under nohup a hang-up ends nothing. A settings file of
# 100 GB is none: the window shows as always, and the file stays as it was.   [KOLU_DESKTOP=...] window_endings_xvfb_test.sh KOLU [XPIXEL]
# (XPIXEL: under the compositor the window is found by its pixels)
# Sections: signals, a settings file of 100 GB, a stopped server, a log-out, at rest, closed outputs, nohup.
set -uo pipefail

kolu=${1:?usage: $0 KOLU [XPIXEL]}
xpixel=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
defaults=("[setup]" "ral=0" "r50=0" "ri1=1" "ri2=0")

require_tools Xvfb xdotool xprop

# What a writer killed a minute ago left beside the file: the orderly end's commit removes it, the
# deadline's (made ready, carried out in a signal handler) does not. So an orderly end is told from the
# deadline's. (With the server stopped either may write: the close may get to its write first.)
#   leftover      puts it there
#   leftover_gone true when it is gone
leftover() { : >"$tmp/.kluini.mrk.Left0ver" && touch -d '-60 seconds' "$tmp/.kluini.mrk.Left0ver"; }
leftover_gone() { [ ! -e "$tmp/.kluini.mrk.Left0ver" ]; }

# ---- signals

# Ends kolu by CAUSE (a signal's name, or "lost" for the display's end), then wants exit code RC and
# the settings file, written by the orderly end.   ending CAUSE RC
ending() {
  step=$1
  rm -f "$ini"
  leftover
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
  ended_within "$start" 3000 || die "kolu still runs 3 s after $1"
  wait "$kolu_pid"
  local rc=$?
  kolu_pid=""
  [ "$rc" -eq "$2" ] || fail "after $1 kolu ended with exit code $rc, not $2"
  expect_settings "${defaults[@]}" || true
  leftover_gone || fail "after $1 the settings were not written by the orderly end: the leftover is still there"
  stop_desktops
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}

# ---- a settings file of 100 GB

step=huge
start_xvfb
truncate -s 100G "$ini" || die "cannot make a sparse file of 100 GB"
before=$(stat -c '%i %s %Y' "$ini")
t0=$(now_ms)
start_kolu "$kolu"
echo "the window showed $(($(now_ms) - t0)) ms after the start, beside a settings file of 100 GB"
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
# ---- a stopped server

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
  sleep 0.3  # long enough for the program to be held by the stopped server
  start=$(now_ms)
  kill -"$1" "$kolu_pid"
  if ! ended_within "$start" 1000; then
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

# ---- a log-out

# A log-out: the display server stopped, a signal, then the server gone MS ms later, while the
# half-second deadline is still running. Whichever comes first ends kolu as the signal asked, exit code
# 0, with the settings written and nothing the sanitizers find.   lost_after_signal MS
lost_after_signal() {
  step=lost-after-$1
  rm -f "$ini"
  start_xvfb
  start_kolu "$kolu"
  sleep 1  # inside the fade-in's waits, as above
  local server=$xvfb_pid start rc
  on_wayland && server=${desktop_pids[0]}
  kill -STOP "$server"
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  sleep "0.$1"
  kill -KILL "$server"
  wait "$server" 2>/dev/null
  on_wayland || screen_up="" xvfb_pid=""
  if ! ended_within "$start" 5000; then
    fail "kolu still runs 5 s after SIGTERM and its display server's end $1 ms later"
    kill -KILL "$kolu_pid"
  fi
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  [ "$rc" -eq 0 ] || fail "SIGTERM, then the server gone $1 ms later: exit code $rc, not 0"
  if grep -q 'Sanitizer' "$tmp/kolu.log"; then
    fail "the sanitizers found a fault, SIGTERM then the server gone $1 ms later"
    grep -A12 'ERROR: .*Sanitizer' "$tmp/kolu.log" | sed 's/^/kolu: /'
  fi
  expect_settings "${defaults[@]}" || true
  stop_desktops
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}
# KOLU_LOST_RUNS=N: N runs, the server's end spread over 300-480 ms, and the count of clean ones.
runs=${KOLU_LOST_RUNS:-3} clean=0
for i in $(seq 0 $((runs - 1))); do
  before=$failures
  lost_after_signal $((300 + (runs > 1 ? i * 180 / (runs - 1) : 0)))
  [ "$failures" -eq "$before" ] && clean=$((clean + 1))
done
echo "a signal, then the display server gone 300-480 ms later: $clean of $runs runs ended cleanly"
# ---- at rest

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
  wait_for 15000 name_entry || die "no name entry within 15 s"
  # At rest: the program has gone back to waiting, which is what the signal is to find.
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

# ---- closed outputs

# Started by a launcher that closed its error output: the settings are written before the line that
# goes nowhere, and writing it does not end the program by SIGPIPE.
closed_stderr=1 ending lost 1

# Started with its standard descriptors closed (<&- >&- 2>&-): each is /dev/null, not the next thing a
# library opens (the session bus's socket, which fontconfig's warnings would then go into).
step=closed-descriptors
rm -f "$ini"
start_xvfb
closed_std=1 start_kolu "$kolu"
for fd in 0 1 2; do
  to=$(readlink "/proc/$kolu_pid/fd/$fd")
  [ "$to" = /dev/null ] || fail "started with descriptor $fd closed, kolu has it on ${to:-nothing}, not /dev/null"
done
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit TERM "$start" && expect_settings "${defaults[@]}"
stop_desktops
kill "$xvfb_pid" && wait "$xvfb_pid"
xvfb_pid=""

# ---- nohup

# Started with SIGHUP ignored (nohup): a hang-up leaves it running, a SIGTERM then ends it as always.
step=nohup
rm -f "$ini"
start_xvfb
# Once its window shows, the program has set up its signals.
kolu_signals="--default-signal=INT --ignore-signal=HUP" start_kolu "$kolu"
kill -HUP "$kolu_pid"
# What is tested is that nothing happens: a hang-up that ended it would have done so well within this.
sleep 1
alive "$kolu_pid" || fail "under nohup a hang-up ended kolu"
start=$(now_ms)
kill -TERM "$kolu_pid"
expect_exit TERM "$start" && expect_settings "${defaults[@]}"
stop_desktops
kill "$xvfb_pid" && wait "$xvfb_pid"
xvfb_pid=""
finish
