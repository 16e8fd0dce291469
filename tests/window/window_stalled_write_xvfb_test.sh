#!/usr/bin/env bash
# Our own write of the settings file stalled (a preloaded library holds it, as a disk that does not
# answer would) after the player's Esc began it.
# A signal during it, with the display server stopped: the server is stopped, then SIGTERM comes. The
# program ends with exit code 0 and the file is whole, the new settings: whether the write goes on once
# the signal came, or never does (the deadline's commit then writes them).
# A writer stalled for longer than the 10 s after which another writer takes an unlocked temporary for a
# killed writer's leftover (on X11, where the second program's window is told by its process): the
# write held in its write, its temporary locked, or a step before, as it takes the lock; its temporary
# made a minute old; a second program in the same folder then starts and ends by SIGTERM, writing too. A
# locked temporary stays, an unlocked one goes; once the first writer goes on, both programs have ended
# with exit code 0, the file is whole and the last writer's, the first's, and no temporary is left.
#   [KOLU_DESKTOP=...] window_stalled_write_xvfb_test.sh KOLU XPIXEL STALL_WRITE_SO
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
xpixel=${2:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
stall_so=${3:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xprop cmp
[[ $kolu == *.exe ]] && { echo "SKIP: the preloaded library stalls a Linux program's write"; exit 77; }

# The program, started beside the settings file FILE with its write stalled AT (write or flock), ended by
# Esc: returns once the write has stalled.   stalled_start FILE AT
stalled_start() {
  # A write held for good leaves its temporary, as a killed writer does.
  rm -f "$tmp"/.kluini.mrk.*
  cp "$1" "$ini"
  rm -rf "$tmp/stall" && mkdir "$tmp/stall"
  start_xvfb
  # The sanitizers' runtime wants to be the first library; the preloaded one comes before it.
  kolu_wrap=(env LD_PRELOAD="$stall_so" KOLU_STALL_WRITE="$tmp/stall" KOLU_STALL_AT="$2"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  start_kolu "$kolu"
  kolu_wrap=()
  name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
  wait_for 15000 name_entry || die "no name entry within 15 s"
  timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
  xdotool key Escape || die "cannot send Esc"
  await '[ -e "$tmp/stall/stalled" ]' "the settings' write did not begin after Esc" "$tmp/kolu.log"
}
end_desktop() {
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}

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
  stalled_start "$tmp/old.mrk" write
  local server=$xvfb_pid start rc
  on_wayland && server=${desktop_pids[0]}
  kill -STOP "$server"
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  if [ "$1" = released ]; then
    await '[ -e "$tmp/stall/interrupted" ]' "SIGTERM did not reach the stalled write"
    : >"$tmp/stall/release"
  fi
  if ! ended_within "$start" 3000; then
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
  end_desktop
}
stalled_write released
stalled_write held

# What each program reads, told apart by a line kept byte for byte; each writes "ral=2" back as "ral=1".
for who in first second; do
  printf '; read by the %s program\n[setup]\nral=2\nr50=1\nri1=0\nri2=1\n' "$who" >"$tmp/$who.mrk"
  sed 's/^ral=2$/ral=1/' "$tmp/$who.mrk" >"$tmp/$who.new"
done
temps() { compgen -G "$tmp/.kluini.mrk.*"; }

#   stalled_writer write|flock
stalled_writer() {
  step=stalled-in-$1
  stalled_start "$tmp/first.mrk" "$1"
  local first=$kolu_pid first_temp second start rc
  first_temp=$(temps)
  [ "$(wc -w <<<"$first_temp")" -eq 1 ] || die "not one temporary beside the file while the first writes: $first_temp"
  touch -d '-60 seconds' "$first_temp"

  cp "$tmp/second.mrk" "$ini"
  cp "$tmp/kolu.log" "$tmp/first.log"
  launch
  second=$kolu_pid
  timeout 15 xdotool search --sync --onlyvisible --pid "$second" >/dev/null || die "the second program showed no window within 15 s"
  start=$(now_ms)
  kill -TERM "$second"
  expect_exit "SIGTERM to the second program" "$start"
  cmp -s "$ini" "$tmp/second.new" || fail "stalled in its $1: the second program's write did not land"
  if [ "$1" = write ]; then
    [ -e "$first_temp" ] || fail "the second program removed the temporary the first held locked"
  else
    [ -e "$first_temp" ] && fail "the second program left an unlocked temporary a minute old"
  fi

  kolu_pid=$first
  cp "$tmp/first.log" "$tmp/kolu.log"
  start=$(now_ms)
  : >"$tmp/stall/release"
  expect_exit "the first program's write let go" "$start"
  cmp -s "$ini" "$tmp/first.new" ||
    fail "stalled in its $1: the file is not the first program's, which wrote last ($(head -n1 "$ini"))"
  [ -z "$(temps)" ] || fail "stalled in its $1: temporaries left: $(temps)"
  end_desktop
}
if on_wayland; then
  echo "NOTE: the stalled writer beside a second program is tested on X11"
else
  stalled_writer write
  stalled_writer flock
fi
finish
