#!/usr/bin/env bash
# A writer of the settings file stalled for longer than the 10 s after which another writer takes an
# unlocked temporary for a killed writer's leftover. The first program's write (after the player's Esc)
# is held by a preloaded library, either in its write, its temporary locked, or a step before, as it
# takes the lock; its temporary is made a minute old; a second program in the same folder then starts and
# ends by SIGTERM, writing too. A locked temporary stays, an unlocked one goes; once the first writer goes
# on, both programs have ended with exit code 0, the file is whole and the last writer's, the first's,
# and no temporary is left.   [KOLU_DESKTOP=bare|openbox] window_stalled_writer_xvfb_test.sh KOLU XPIXEL STALL_WRITE_SO
set -uo pipefail

kolu=${1:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
xpixel=${2:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
stall_so=${3:?usage: $0 KOLU XPIXEL STALL_WRITE_SO}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"

require_tools Xvfb xdotool xprop cmp
[[ $kolu == *.exe ]] && { echo "SKIP: the preloaded library stalls a Linux program's write"; exit 77; }
# The second window is told by its process, which X11 names.
on_wayland && { echo "SKIP: two programs' windows are told apart on X11"; exit 77; }

# What each program reads, told apart by a line kept byte for byte; each writes "ral=2" back as "ral=1".
for who in first second; do
  printf '; read by the %s program\n[setup]\nral=2\nr50=1\nri1=0\nri2=1\n' "$who" >"$tmp/$who.mrk"
  sed 's/^ral=2$/ral=1/' "$tmp/$who.mrk" >"$tmp/$who.new"
done
temps() { compgen -G "$tmp/.kluini.mrk.*"; }

#   stalled_writer write|flock
stalled_writer() {
  step=stalled-in-$1
  cp "$tmp/first.mrk" "$ini"
  rm -rf "$tmp/stall" && mkdir "$tmp/stall"
  start_xvfb
  kolu_wrap=(env LD_PRELOAD="$stall_so" KOLU_STALL_WRITE="$tmp/stall" KOLU_STALL_AT="$1"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  start_kolu "$kolu"
  kolu_wrap=()
  name_entry() { look_at 409 12 216 525 && ! is_title "${seen[0]}" && is_white "${seen[1]}"; }
  wait_for 15000 name_entry || die "no name entry within 15 s"
  timeout 5 xdotool windowfocus --sync "$wid" || die "cannot give the window the input focus"
  xdotool key Escape || die "cannot send Esc"
  await '[ -e "$tmp/stall/stalled" ]' "the first program's write did not begin after Esc" "$tmp/kolu.log"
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
  stop_desktops
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=""
}
stalled_writer write
stalled_writer flock
finish
