#!/usr/bin/env bash
# A signal during our own write of the settings file, with the display server stopped: the player's Esc
# has begun the write, which stalls (a preloaded library holds it, as a disk that does not answer would),
# the server is stopped, then SIGTERM comes. The program ends with exit code 0 and the file is whole, the
# new settings: whether the write goes on once the signal came, or never does (the deadline's commit
# then writes them).   [KOLU_DESKTOP=...] window_stalled_write_xvfb_test.sh KOLU XPIXEL STALL_WRITE_SO
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
xpixel=${2:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
stall_so=${3:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xprop cmp
[[ $kolu == *.exe ]] && { echo "SKIP: the preloaded library stalls a Linux program's write"; exit 77; }

# The old file, long enough that a part of it shows; the program reads "ral=2" as the strong opponent
# and writes it back as "ral=1", the rest byte for byte.
{
  printf '[setup]\nral=2\nr50=1\nri1=0\nri2=1\n'
  for i in $(seq 400); do printf '; line %03d of what the player keeps here, which stays as it is\n' "$i"; done
} >"$tmp/old.mrk"
sed 's/^ral=2$/ral=1/' "$tmp/old.mrk" >"$tmp/new.mrk"

# The write let go once the signal came (released), or never (held).   stalled_write released|held
stalled_write() {
  step=stalled-$1
  cp "$tmp/old.mrk" "$ini"
  rm -rf "$tmp/stall" && mkdir "$tmp/stall"
  start_xvfb
  # The sanitizers' runtime wants to be the first library; the preloaded one comes before it.
  kolu_wrap=(env LD_PRELOAD="$stall_so" KOLU_STALL_WRITE="$tmp/stall"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  start_kolu "$kolu"
  kolu_wrap=()
  name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
  wait_for 15000 name_entry || die "no name entry within 15 s"
  timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
  xdotool key Escape || die "cannot send Esc"
  await '[ -e "$tmp/stall/stalled" ]' "the settings' write did not begin after Esc" "$tmp/kolu.log"
  local server=$xvfb_pid start rc
  on_wayland && server=${desktop_pids[0]}
  kill -STOP "$server"
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  if [ "$1" = released ]; then
    await '[ -e "$tmp/stall/interrupted" ]' "SIGTERM did not reach the stalled write"
    : >"$tmp/stall/release"
  fi
  while alive "$kolu_pid" && [ $(($(now_ms) - start)) -lt 3000 ]; do sleep 0.02; done
  if alive "$kolu_pid"; then
    fail "kolu still runs 3 s after SIGTERM during its write ($1), its display server stopped"
    kill -KILL "$kolu_pid"
  else
    echo "kolu ended $(($(now_ms) - start)) ms after SIGTERM during its write ($1), its display server stopped"
  fi
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  kill -CONT "$server"
  [ "$rc" -eq 0 ] || fail "SIGTERM during the write ($1): exit code $rc, not 0"
  if ! cmp -s "$ini" "$tmp/new.mrk"; then
    fail "SIGTERM during the write ($1): the settings file is not the new one ($(stat -c %s "$ini") bytes; old: $(cmp -s "$ini" "$tmp/old.mrk" && echo yes || echo no))"
    diff "$tmp/new.mrk" "$ini" | head -n 5
  fi
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}
stalled_write released
stalled_write held
finish
