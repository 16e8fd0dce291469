#!/usr/bin/env bash
# Runs a command in a Debian root of its own, made from Debian's archive with debootstrap and kept
# for the next run, on a fresh copy of this source tree.
#   tests/distros/debian_root.sh SUITE SDL [COMMAND...]
#     SUITE    bookworm (Debian 12), trixie (Debian 13) or forky (Debian testing)
#     SDL      sdl2 (libsdl2-dev: SDL 2.32 on Debian 13, sdl2-compat over SDL 3 on testing) or
#              sdl2-compat (libsdl2-compat-dev): the variant KOLU_SDL names to ./setup.sh
#     COMMAND  run in the copy of the tree, as root; by default "./setup.sh test" with warnings as
#              errors and without the sanitizer pass (the host's run has it)
# Settings (environment):
#   KOLU_ROOTS   where the roots are kept (default /var/cache/kolu/roots)
#   KOLU_MIRROR  Debian's archive (default http://deb.debian.org/debian)
#   KOLU_OUT     a folder of this machine, mounted at /out in the root for the run: what the command leaves
#                there outlasts the next run in the same root (which makes the tree's copy anew)
#   KOLU_MINBASE=1  the run gets a fresh copy of the base, SUITE-minbase, made anew for each run: a
#                system as minimal as debootstrap leaves it, for what a player's set-up must install
#
# The roots: $KOLU_ROOTS/SUITE, debootstrap's minimal base, and one copy of it per SDL variant,
# SUITE-sdl2 and SUITE-sdl2-compat, where ./setup.sh installs what the variant needs (on Debian 13 the
# two cannot share one: libsdl2-compat-dev and libsdl2-dev exclude each other). A root counts as complete
# only with its marker file, written last; one without it (a run ended while making it) is made anew.
# The packages apt fetches are kept in $KOLU_ROOTS/apt-archives for every root. Two runs of the same
# variant take turns (a lock); runs of different variants may go side by side.
#
# The mounts (/proc, /dev, /dev/shm, /sys, a fresh /tmp and the package cache) are made in a mount
# namespace of the run's own, with the run's processes in a process namespace of their own: whichever
# way the run ends, also by a signal or SIGKILL, its processes end with it and the kernel takes its
# mounts away; the host never sees them. The source tree is copied in (tracked and untracked files as
# git lists them, without ignored ones such as build*/), so the root's build folders never meet the
# host's.
set -euo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)

usage="usage: $0 bookworm|trixie|forky sdl2|sdl2-compat [COMMAND...]"
suite=${1:?$usage}
sdl=${2:?$usage}
# name: what the run's lines say; script: debootstrap's for a suite newer than the host's debootstrap.
# Testing's index may be served past its "valid until" date (an archive that lags), which apt refuses
# by default: its root accepts it.
case "$suite" in
  bookworm) name=debian12 script="" stale_index=no ;;
  trixie) name=debian13 script="" stale_index=no ;;
  forky) name=debian-testing script=sid stale_index=yes ;;
  *) echo "$0: unknown suite $suite" >&2; exit 2 ;;
esac
case "$sdl" in sdl2 | sdl2-compat) ;; *) echo "$0: unknown SDL variant $sdl" >&2; exit 2 ;; esac
shift 2
[ $# -gt 0 ] || set -- env KOLU_SANITIZERS=0 KOLU_WERROR=1 ./setup.sh test

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=KOLU_ROOTS,KOLU_MIRROR,KOLU_MINBASE,KOLU_OUT "$0" "$suite" "$sdl" "$@"
fi

roots=${KOLU_ROOTS:-/var/cache/kolu/roots}
out=""
if [ -n "${KOLU_OUT:-}" ]; then
  mkdir -p "$KOLU_OUT"
  out=$(cd "$KOLU_OUT" && pwd)
fi
mirror=${KOLU_MIRROR:-http://deb.debian.org/debian}
readonly marker=.kolu-root-complete
base=$roots/$suite
root=$roots/$suite-$sdl
[ "${KOLU_MINBASE:-0}" = 1 ] && root=$roots/$suite-minbase
mkdir -p "$roots/apt-archives/partial"

say() { echo "$name($sdl): $*"; }

# Nothing may be mounted below a folder that is to go (rm would follow a bind mount of /dev).
unmounted() {
  if awk -v d="$1" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "$0: something is mounted below $1; not removing it" >&2
    exit 1
  fi
}
remove() {
  unmounted "$1"
  rm -rf --one-file-system "$1"
}

# COMMAND... in a mount and a process namespace of its own (see above), in the background, so that a
# signal to this script reaches it. unshare ignores SIGINT and SIGTERM while it waits, so it is killed;
# the kernel then kills the namespace's first process (--kill-child) and with it every other one there.
# A signal outside such a run ends the script at once; what it leaves half made has no marker.
pid="" signal=""
trap 'signal=130; if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; else exit 130; fi' INT
trap 'signal=143; if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; else exit 143; fi' TERM
trap 'signal=129; if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; else exit 129; fi' HUP
isolated() {
  local status=0
  exec 3<&0
  unshare --mount --pid --fork --kill-child --propagation private "$@" 0<&3 3<&- &
  pid=$!
  exec 3<&-
  wait "$pid" || status=$?
  # A trapped signal ends the first wait early; this waits for unshare's end.
  while kill -0 "$pid" 2>/dev/null; do wait "$pid" || status=$?; done
  pid=""
  return "$status"
}
# After a run in namespaces: ends this script if a signal came meanwhile.
ended() {
  [ -z "$signal" ] && return
  say "ended by a signal"
  exit "$signal"
}

# The base root, made once; one lock for all variants while it is made.
exec 8>"$roots/.$suite.lock"
flock 8
if [ ! -f "$base/$marker" ]; then
  command -v debootstrap >/dev/null || {
    say "installing debootstrap"
    apt-get -o DPkg::Lock::Timeout=600 update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends debootstrap
  }
  remove "$base"
  remove "$base.new"
  say "making the base root with debootstrap from $mirror"
  t0=$(date +%s)
  scripts=/usr/share/debootstrap/scripts extra=()
  if [ -n "$script" ] && [ ! -e "$scripts/$suite" ]; then extra=("$scripts/$script"); fi
  isolated debootstrap --variant=minbase "$suite" "$base.new" "$mirror" "${extra[@]}" >"$roots/$suite.debootstrap.log" 2>&1 || {
    ended
    tail -n 30 "$roots/$suite.debootstrap.log"
    say "debootstrap failed (its log: $roots/$suite.debootstrap.log)"
    exit 1
  }
  echo "deb $mirror $suite main" >"$base.new/etc/apt/sources.list"
  [ "$stale_index" = no ] || echo 'Acquire::Check-Valid-Until "false";' >"$base.new/etc/apt/apt.conf.d/99valid-until"
  date -u '+%Y-%m-%d %H:%M UTC' >"$base.new/$marker"
  mv "$base.new" "$base"
  say "base root made in $(($(date +%s) - t0)) s"
fi
flock -u 8

# The variant's root: a copy of the base, locked for the whole run.
exec 9>"$roots/.${root##*/}.lock"
if ! flock -n 9; then
  say "waiting for another run in $root"
  flock 9
fi
if [ ! -f "$root/$marker" ] || [ "${KOLU_MINBASE:-0}" = 1 ]; then
  remove "$root"
  remove "$root.new"
  cp -a "$base" "$root.new"
  rm "$root.new/$marker"
  date -u '+%Y-%m-%d %H:%M UTC' >"$root.new/$marker"
  mv "$root.new" "$root"
  say "root $root made from the base"
else
  say "reusing $root (made $(cat "$root/$marker"))"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# A fresh copy of the tree, owned by root as the rest of the root.
copy=/kolu
remove "$root$copy"
mkdir -p "$root$copy"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files deleted in the work tree are left out.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
    tar --null --no-recursion -T - -cf -) | tar -C "$root$copy" -xf -
else
  tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$root$copy" -xf -
fi

# The run in the root, as the first process of its namespaces: when it ends, every process left in the
# root ends too, and its mounts go.
# shellcheck disable=SC2317 # run through declare -f in the namespaces
inner() {
  set -euo pipefail
  root=$1 archives=$2 copy=$3 sdl=$4 out=$5
  shift 5
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount --rbind /sys "$root/sys"
  mount --make-rslave "$root/sys"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
  mount --bind "$archives" "$root/var/cache/apt/archives"
  if [ -n "$out" ]; then
    mkdir -p "$root/out"
    mount --bind "$out" "$root/out"
  fi
  # A run killed while dpkg worked leaves it to finish first.
  chroot "$root" dpkg --configure -a >/dev/null 2>&1 || true
  status=0
  # shellcheck disable=SC2016 # expanded by the root's shell
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" KOLU_SDL="$sdl" \
    /bin/bash -c 'cd "$1" && shift && exec "$@"' - "$copy" "$@" || status=$?
  [ -z "$out" ] || umount "$root/out" 2>/dev/null || true
  umount -R "$root/var/cache/apt/archives" "$root/tmp" "$root/sys" "$root/dev" "$root/proc" 2>/dev/null || true
  exit "$status"
}
say "running in $root: $*"
status=0
isolated bash -c "$(declare -f inner); inner \"\$@\"" - "$root" "$roots/apt-archives" "$copy" "$sdl" "$out" "$@" || status=$?
unmounted "$root"
ended
exit "$status"
}
