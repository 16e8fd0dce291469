# Wine for the Windows build's tests and packaging checks (sourced): a prefix of the run's own, one
# wineserver for the whole run, a virtual X server with a window manager, and nothing left running after.
#   wine_env_start        makes the prefix in a temp folder, exports WINEPREFIX, starts its wineserver
#   wine_env_display [W H]  starts Xvfb (W x H, 1280 x 1024 unless given) with openbox, exports DISPLAY;
#                         before or after wine_env_start (after it, the wineserver is started afresh)
#   wine_env_dpi N        Wine's DPI (LogPixels) for programs started after it: 96 is 1x, 192 is 2x
#   wine_env_stop         stops the wineserver and all it started, openbox and Xvfb; removes the temp folder
#   (trap)                wine_env_stop runs on EXIT, before an EXIT trap set earlier; INT and TERM exit
#   wine_env_tmp          the run's temp folder (the prefix is $wine_env_tmp/prefix); set by wine_env_start
#   wine_env_home         the HOME that wine_env_start exports, inside the temp folder
# Exported by wine_env_start as well: WINEDEBUG=-all, WINEDLLOVERRIDES (no Mono and Gecko prompts, no
# menu entries written), WINEARCH=win64, HOME. A tool that is missing ends the script with 77 (a skip).

# shellcheck shell=bash
wine_env_tmp="" wine_env_home="" wine_env_xvfb_pid="" wine_env_openbox_pid="" wine_env_server=""

_wine_env_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
_wine_env_ms() { echo $(($(date +%s%N) / 1000000)); }

wine_env_start() {
  _wine_env_need wine wineboot wineserver
  [ -n "$wine_env_tmp" ] || wine_env_tmp=$(mktemp -d) || { echo "wine_env: no temp folder" >&2; return 1; }
  wine_env_home="$wine_env_tmp/home"
  mkdir -p "$wine_env_home" "$wine_env_tmp/prefix" || return 1
  # The user's folders of a new prefix link to those of HOME: a home of its own keeps the player's
  # untouched, as does the menu builder left out.
  export HOME="$wine_env_home" WINEPREFIX="$wine_env_tmp/prefix" WINEDEBUG=-all WINEARCH=win64
  # No session bus: libdbus would start one through the X display where dbus-x11 is installed (Wine's
  # device manager asks for one), and a dbus-launch would outlive the test.
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  _wine_env_server -i
}

# The server first and for the whole run, and its services with it: every later start finds them
# running. Both on no terminal, as they outlive the program that starts them: a pipe the caller's
# output goes to would stay open as long as they run.   _wine_env_server [WINEBOOT OPTION]
_wine_env_server() {
  wineserver -p </dev/null >/dev/null 2>&1 || { echo "wine_env: wineserver did not start" >&2; return 1; }
  wine_env_server=1
  if ! wineboot "$@" </dev/null >"$wine_env_tmp/wineboot.log" 2>&1; then
    echo "wine_env: wineboot $* failed:" >&2
    cat "$wine_env_tmp/wineboot.log" >&2
    return 1
  fi
}

wine_env_dpi() {
  local dpi=${1:?usage: wine_env_dpi DPI}
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    { echo "wine_env: cannot set LogPixels to $dpi" >&2; return 1; }
}

wine_env_display() {
  _wine_env_need Xvfb openbox xprop
  local w=${1:-1280} h=${2:-1024} deadline
  [ -n "$wine_env_tmp" ] || wine_env_tmp=$(mktemp -d) || return 1
  : >"$wine_env_tmp/display"
  # The server names a free display itself once it accepts clients: no race for a number.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${w}x${h}x24" 3>"$wine_env_tmp/display" \
    2>"$wine_env_tmp/xvfb.log" &
  wine_env_xvfb_pid=$!
  deadline=$(($(_wine_env_ms) + 10000))
  until [ -s "$wine_env_tmp/display" ]; do
    kill -0 "$wine_env_xvfb_pid" 2>/dev/null && [ "$(_wine_env_ms)" -lt "$deadline" ] ||
      { echo "wine_env: Xvfb did not start" >&2; cat "$wine_env_tmp/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$wine_env_tmp/display")"
  export DISPLAY
  unset XAUTHORITY WAYLAND_DISPLAY
  openbox --sm-disable >"$wine_env_tmp/openbox.log" 2>&1 &
  wine_env_openbox_pid=$!
  deadline=$(($(_wine_env_ms) + 10000))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$wine_env_openbox_pid" 2>/dev/null && [ "$(_wine_env_ms)" -lt "$deadline" ] ||
      { echo "wine_env: openbox did not start" >&2; cat "$wine_env_tmp/openbox.log" >&2; return 1; }
    sleep 0.05
  done
  # Wine's desktop process takes the display of the session's first window, for the whole session: a
  # server started without one gets a new session, or no window of the prefix would show.
  if [ -n "$wine_env_server" ]; then
    wineserver -k 2>/dev/null
    timeout 10 wineserver -w 2>/dev/null
    _wine_env_server
  fi
}

# Wine's processes go first, while their X server still runs; each step is bounded.
wine_env_stop() {
  local p
  if [ -n "$wine_env_server" ]; then
    wineserver -k 2>/dev/null
    timeout 10 wineserver -w 2>/dev/null
    wine_env_server=""
  fi
  for p in "$wine_env_openbox_pid" "$wine_env_xvfb_pid"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null
    timeout 3 tail --pid="$p" -f /dev/null 2>/dev/null || kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  wine_env_openbox_pid="" wine_env_xvfb_pid=""
  [ -n "$wine_env_tmp" ] && rm -rf "$wine_env_tmp"
  wine_env_tmp=""
  return 0
}

_wine_env_earlier=$(trap -p EXIT | sed -n "s/^trap -- '\(.*\)' EXIT$/\1/p")
# The earlier trap sees the script's own exit status, not the stop's.
# shellcheck disable=SC2064,SC2154
trap "_wine_env_rc=\$?; wine_env_stop; (exit \$_wine_env_rc); ${_wine_env_earlier}" EXIT
trap 'exit 130' INT TERM
