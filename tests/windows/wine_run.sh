#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, as CMake's emulator for ctest and test discovery:
#   wine_run.sh PROGRAM.exe [ARGS...]   exit code and output are the program's
#   wine_run.sh --new                   a fresh prefix and a wineserver kept for the run (ctest's setup)
#   wine_run.sh --stop                  ends the prefix's wineserver and all it started (ctest's clean-up)
# The prefix is KOLU_WINE_PREFIX, or wine-prefix in the build folder above the program (the one with
# CMakeCache.txt), or for --new and --stop above the current folder. It is made at the first start, under
# a lock, so that programs started together never make it twice. No display: the tests are headless.
set -uo pipefail

die() { echo "wine_run: $*" >&2; exit 125; }
for tool in wine wineboot wineserver flock; do
  command -v "$tool" >/dev/null || die "$tool is not installed"
done

# The build folder at or above DIR.
build_folder() {
  local dir
  dir=$(cd "$1" 2>/dev/null && pwd -P) || return 1
  while [ "$dir" != / ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir"; return 0; }
    dir=$(dirname "$dir")
  done
  return 1
}

mode=run
case "${1:-}" in
  --new | --stop) mode=${1#--} ;;
  "" | -*) die "usage: $0 PROGRAM.exe [ARGS...] | --new | --stop" ;;
esac
if [ -n "${KOLU_WINE_PREFIX:-}" ]; then
  prefix=$KOLU_WINE_PREFIX
elif [ "$mode" = run ]; then
  build=$(build_folder "$(dirname "$1")") || die "no build folder above $1: set KOLU_WINE_PREFIX"
  prefix="$build/wine-prefix"
else
  build=$(build_folder .) || die "no build folder above $PWD: set KOLU_WINE_PREFIX"
  prefix="$build/wine-prefix"
fi
case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# The user's folders of a new prefix link to those of HOME: a home beside the prefix keeps the player's
# untouched.
home="$prefix.home"

stop_server() {
  [ -d "$prefix" ] || return 0
  HOME="$home" wineserver -k 2>/dev/null 9>&-
  HOME="$home" timeout 20 wineserver -w 2>/dev/null 9>&-
  return 0
}

# Wine's services live as long as its server and keep the output of the program that started them: a
# pipe a test's output goes to would stay open until they end. So the server and the services are
# started here, on no terminal, and a program only ever finds them running.
start_server() {
  local rc
  HOME="$home" wineserver -p60 </dev/null >/dev/null 2>&1 9>&-
  rc=$?
  # 2: one runs already.
  [ "$rc" -eq 2 ] && return 0
  [ "$rc" -eq 0 ] || die "wineserver did not start"
  HOME="$home" "$@" </dev/null >"$prefix.log" 2>&1 9>&- || { cat "$prefix.log" >&2; die "$* failed"; }
}

# A prefix is ready once its marker is there; one without it is a start that was cut short. What is
# started under the lock must not inherit it: a wineserver holding it would block every later start.
exec 9>"$prefix.lock" || die "cannot make the lock $prefix.lock"
flock 9 || die "cannot lock $prefix.lock"
if [ "$mode" = stop ]; then
  stop_server
  exit 0
fi
if [ "$mode" = new ] || [ ! -f "$prefix/.kolu-ready" ]; then
  stop_server
  rm -rf "$prefix" "$home"
  mkdir -p "$prefix" "$home" || die "cannot make $prefix"
  # Kept 60 s after its last program: across the run, not for ever after a run that was cut short.
  start_server wineboot -i
  touch "$prefix/.kolu-ready"
else
  start_server wineboot
fi
[ "$mode" = new ] && exit 0
exec 9>&-

exec env HOME="$home" wine "$@"
