# Shared by the real-window tests and benchmarks (sourced): a virtual X server of their own with the
# desktop KOLU_DESKTOP names, a copy of the game in a temp folder, reading its pixels and CPU time,
# failures with the game's log and a screenshot, and the clean-up. Screenshots and pixels need $xpixel;
# the caller sets $step to name the screenshot a failure saves. Sections: the tools and the test's
# processes, the X server and the desktops, the game, the window's place and pixels, looking and waiting.
#   KOLU_DESKTOP=bare      the X server alone: the game moves its window itself
#   KOLU_DESKTOP=openbox   an X11 window manager
#   KOLU_DESKTOP=wayland   mutter's Wayland compositor in a window filling the X server, the game its
#                          native Wayland client (no X display); input and pixels go through the X server.
#                          A mutter without --nested (50 on) runs headless, its development kit's viewer
#                          showing its virtual monitor at 1:1 with the monitor's (0, 0) at the screen's, on
#                          a screen larger by the viewer's frame
#   KOLU_DESKTOP=weston    weston's desktop shell on its X11 back end, the same way
#   KOLU_DESKTOP=sway      sway, a tiling compositor, on wlroots' X11 back end, the same way; as the user
#                          nobody when the test runs as root (sway will not run as root)
# KOLU may be a Windows build, KOLU.exe, which runs under Wine (tests/windows/wine_env.sh) on the X11
# desktops.
# Under the compositor OUTPUT_SCALE is its output's scale (1 unless set) and WINDOW_SCALE the one the window
# is expected at (1 unless set), by which the window is found.

# shellcheck shell=bash
readonly SW=${SW:-1280} SH=${SH:-1024}
readonly TITLE="128 64 64"
readonly DESKTOP=${KOLU_DESKTOP:-bare}
case "$DESKTOP" in bare | openbox | wayland | weston | sway) ;; *) echo "unknown KOLU_DESKTOP $DESKTOP" >&2; exit 2 ;; esac
# ---- the tools and the test's processes

# Whether the game is a native Wayland client of a compositor here.
on_wayland() { [ "$DESKTOP" = wayland ] || [ "$DESKTOP" = weston ] || [ "$DESKTOP" = sway ]; }

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

tmp=$(mktemp -d)
xvfb_pid="" kolu_pid="" desktop_pids=()
# Every process the test starts carries this mark in its environment, whoever started it (a bus that a
# desktop's library started, say): what still runs at the end outlived the test.
export KOLU_TEST_MARK=$tmp
# The pids of the processes still marked, the test's shell aside.
marked() {
  local f p
  for f in $(grep -lsxzF "KOLU_TEST_MARK=$tmp" /proc/[0-9]*/environ); do
    p=${f#/proc/} p=${p%/environ}
    [ "$p" != $$ ] && echo "$p"
  done
}
cleanup() {
  local rc=$? p left="" deadline
  [ -n "$kolu_pid" ] && kill -KILL "$kolu_pid" 2>/dev/null
  stop_desktops
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # Ended above, they may take a moment to go; the grep and subshells of the look itself are gone by the
  # time a pid is looked at again.
  deadline=$(($(date +%s%N) / 1000000 + 2000))
  while :; do
    left=""
    for p in $(marked); do
      tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "KOLU_TEST_MARK=$tmp" && left+=" $p"
    done
    [ -z "$left" ] || [ $(($(date +%s%N) / 1000000)) -ge "$deadline" ] && break
    sleep 0.1
  done
  for p in $left; do
    echo "FAIL: left running: $p $(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline")"
    kill -KILL "$p" 2>/dev/null
  done
  rm -rf "$tmp"
  [ -z "$left" ] || exit 1
  exit "$rc"
}
# Ends the desktop's programs while their X server still runs: a compositor that loses its X server
# before it has handled the signal may spin for ever (weston does). Whatever has not ended within 3 s
# is killed.
stop_desktops() {
  local p deadline
  for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null; done
  deadline=$(($(date +%s%N) / 1000000 + 3000))
  for p in "${desktop_pids[@]}"; do
    while kill -0 "$p" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$p/status" 2>/dev/null &&
      [ $(($(date +%s%N) / 1000000)) -lt "$deadline" ]; do sleep 0.05; done
    kill -KILL "$p" 2>/dev/null
  done
  desktop_pids=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The screen as it was at a failure, one picture per step, beside where the test runs (the temp
# folder goes at the end).
step="" shot_step="-" screen_up=""
shoot() {
  [ "$step" = "$shot_step" ] && return
  shot_step=$step
  [ -n "$screen_up" ] && [ -n "${xpixel:-}" ] || return
  local file
  file="$PWD/$(basename "$0" .sh)${step:+-$step}-$$.ppm"
  "$xpixel" -o "$file" && echo "screenshot: $file"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  shoot
}
die() {
  echo "FAIL: $*"
  shoot
  [ -s "$tmp/kolu.log" ] && sed 's/^/kolu: /' "$tmp/kolu.log"
  exit 1
}
# Ends the test: PASS, or the game's log after the failures already told.
finish() {
  if [ "$failures" -gt 0 ]; then
    [ -s "$tmp/kolu.log" ] && sed 's/^/kolu: /' "$tmp/kolu.log"
    exit 1
  fi
  echo "PASS"
  exit 0
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Running: neither gone (the shell reaps its children by itself) nor a zombie not yet reaped.
alive() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [ "$state" != Z ]
}

# ---- the X server and the desktops

# The server picks a free display itself and names it once it accepts clients, so tests running
# side by side never race for a number. Without -noreset it would forget the atoms below whenever
# the last client disconnects.
start_xvfb() {
  # Emptied here, not by the server's redirection: a second start would otherwise read the first
  # server's number before the new server's shell had emptied the file.
  : >"$tmp/display"
  local size=${SW}x${SH}
  [ "$DESKTOP" = wayland ] && mutter_devkit && size=$((SW + 64))x$((SH + 128))
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  local deadline=$(($(now_ms) + 10000))
  until [ -s "$tmp/display" ]; do
    alive "$xvfb_pid" || { cat "$tmp/xvfb.log"; die "Xvfb did not start"; }
    [ "$(now_ms)" -lt "$deadline" ] || die "Xvfb did not name its display within 10 s"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$tmp/display")"
  # The game picks its driver itself, as it does on a player's desktop.
  unset XAUTHORITY WAYLAND_DISPLAY SDL_VIDEODRIVER
  screen_up=1

  # A window manager would have made the decoration hint's name known; SDL only sets hints it can name.
  xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 && xprop -root -remove _MOTIF_WM_HINTS ||
    die "cannot prepare the X server"
  case "$DESKTOP" in
    openbox) start_openbox ;;
    wayland) start_mutter ;;
    weston) start_weston ;;
    sway) start_sway ;;
  esac
}

# Within 10 s CHECK succeeds, or the test ends with WHAT and the LOG as it is by then.
#   await 'CHECK' WHAT [LOG]
await() {
  local deadline=$(($(now_ms) + 10000))
  until eval "$1"; do
    [ "$(now_ms)" -lt "$deadline" ] || die "$2 within 10 s${3:+ (log: $(tr '\n' ' ' <"$3"))}"
    sleep 0.05
  done
}

start_openbox() {
  require_tools openbox
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  desktop_pids+=($!)
  await 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' "openbox did not start" "$tmp/openbox.log"
}

# Fresh for each start: a test may start a second compositor after the first one's end.
new_runtime_dir() {
  desktop_starts=$((${desktop_starts:-0} + 1))
  export XDG_RUNTIME_DIR="$tmp/run$desktop_starts"
  mkdir -m 700 "$XDG_RUNTIME_DIR" || die "cannot make $XDG_RUNTIME_DIR"
  wayland_display="kolu-$$-$desktop_starts"
}

# The compositor's window on the X server, named NAME; sets compositor.
find_compositor() {
  compositor=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\".*/\1/p" | head -n1)
}

# The desktop shell, its panel included; an output as large as the X server's screen at OUTPUT_SCALE,
# never idle (its screen lock would cover the game).
start_weston() {
  require_tools weston
  new_runtime_dir
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff204020\npanel-position=none\n[output]\nname=X1\nscale=%s\n' \
    "${OUTPUT_SCALE:-1}" >"$tmp/weston.ini"
  local s=${OUTPUT_SCALE:-1}
  weston --backend=x11-backend.so --shell=desktop-shell.so --config="$tmp/weston.ini" --socket="$wayland_display" \
    --width=$((SW / s)) --height=$((SH / s)) >"$tmp/weston.log" 2>&1 &
  desktop_pids+=($!)
  await '[ -S "$XDG_RUNTIME_DIR/$wayland_display" ] && xwininfo -root -tree | grep -q "\"Weston Compositor - X1\""' \
    "weston did not start" "$tmp/weston.log"
  find_compositor "Weston Compositor - X1"
  # weston 10's X11 back end (a player's weston reads libinput instead) loses input in two ways. The
  # pointer's entry into its window, read before the output's first repaint, goes through a matrix not
  # yet made: the pointer lands at (0, 0) and every later motion counts from there, far from the game.
  # Once the desktop is painted (in a corner away from the pointer's image), the window leaves the pointer
  # and comes back under it.
  await '[ "$("$xpixel" $((SW - 2)) $((SH - 2)))" = "32 64 32" ]' "weston did not paint its desktop" "$tmp/weston.log"
  xdotool windowmove "$compositor" "$SW" 0 windowmove "$compositor" 0 0 || die "cannot move weston's window"
  # And a FocusIn that ends a batch of X events it reads is dropped, so a window that lost the keyboard
  # to a focus change never gets it back: the X focus is set now, before the game has a window.
  timeout 5 xdotool windowfocus --sync "$compositor" || die "cannot give weston's window the input focus"
}

# sway with its outputs (SWAY_OUTPUTS, 1 unless set) as windows of the X server side by side, each an
# equal share of the screen's width, at OUTPUT_SCALE unless SWAY_CONFIG adds its own lines; no bar, no
# Xwayland. Its IPC socket is $sway_ipc.
start_sway() {
  require_tools sway swaymsg pgrep
  new_runtime_dir
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    require_tools runuser
    chmod 711 "$tmp" && chown nobody "$XDG_RUNTIME_DIR" || die "cannot hand $XDG_RUNTIME_DIR to nobody"
    as=(runuser -u nobody --)
  fi
  {
    echo "xwayland disable"
    echo "output * scale ${OUTPUT_SCALE:-1}"
    echo "output * bg #204020 solid_color"
    echo "${SWAY_CONFIG:-}"
  } >"$tmp/sway.conf"
  chmod 644 "$tmp/sway.conf"
  "${as[@]}" env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    WLR_X11_OUTPUTS="${SWAY_OUTPUTS:-1}" WLR_LIBINPUT_NO_DEVICES=1 sway -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
  desktop_pids+=($!)
  # Its outputs' windows have no name: they are the X server's only windows, in the outputs' order.
  await 'compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null && [ "$(outputs | wc -l)" -eq "${SWAY_OUTPUTS:-1}" ]' \
    "sway did not start" "$tmp/sway.log"
  sway_ipc=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)
  wayland_display=$(cd "$XDG_RUNTIME_DIR" && compgen -G "wayland-*" | grep -v lock | head -n1)
  [ -n "$wayland_display" ] || die "sway made no Wayland socket"
  local pid
  pid=$(pgrep -P "${desktop_pids[0]}" -x sway) && desktop_pids=("$pid" "${desktop_pids[@]}")
  compositor=$(outputs | head -n1)
  # An output of wlroots' X11 back end takes the size of its window (sway 1.10 refuses a mode for it).
  local w i=0 ow=$((SW / ${SWAY_OUTPUTS:-1}))
  for w in $(outputs); do
    xdotool windowsize "$w" "$ow" "$SH" windowmove "$w" $((i * ow)) 0 || die "cannot size sway's output"
    i=$((i + 1))
  done
  await '[ "$(swaymsg -s "$sway_ipc" -t get_outputs | tr -d " \n" | grep -o "\"current_mode\":{\"width\":$ow,\"height\":$SH," | wc -l)" -ge "${SWAY_OUTPUTS:-1}" ]' \
    "sway's outputs did not take their share of the screen" "$tmp/sway.log"
}
outputs() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'; }

# Whether this mutter has no nested mode: it then shows its output only through its development kit.
mutter_devkit() {
  [ -z "${mutter_devkit_known:-}" ] &&
    mutter_devkit_known=$(command -v mutter >/dev/null && ! mutter --help 2>&1 | grep -q -e '--nested' && echo yes || echo no)
  [ "$mutter_devkit_known" = yes ]
}

# Its own session bus (mutter will not start without one) and runtime folder; the output as large as
# the X server's screen, so that screen and compositor coordinates are the same. The bus is a desktop
# program of its own, ended with mutter: dbus-run-session, ended first, would leave its bus behind.
start_mutter() {
  require_tools mutter dbus-daemon
  new_runtime_dir
  if mutter_devkit; then
    start_mutter_devkit
    return
  fi
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/bus$desktop_starts" 2>"$tmp/bus.log" &
  local bus=$!
  await '[ -s "$tmp/bus$desktop_starts" ]' "the session bus did not start" "$tmp/bus.log"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus$desktop_starts") MUTTER_DEBUG_DUMMY_MODE_SPECS="${SW}x${SH}" \
    MUTTER_DEBUG_DUMMY_MONITOR_SCALES="${OUTPUT_SCALE:-1}" \
    mutter --wayland --nested --no-x11 --wayland-display="$wayland_display" >"$tmp/mutter.log" 2>&1 &
  desktop_pids+=($! "$bus")
  await '[ -S "$XDG_RUNTIME_DIR/$wayland_display" ] && xwininfo -root -tree | grep -q "\"mutter\""' \
    "mutter did not start" "$tmp/mutter.log"
  find_compositor mutter
}

# mutter 50 on: headless, with the virtual monitor of its development kit, whose viewer (GTK 4 on the X
# server) shows the monitor by a screen cast (PipeWire) and hands it the input (libei). The monitor takes
# the size of the viewer's picture: the viewer is sized for SW x SH and moved so that the monitor's
# (0, 0) is the screen's.
start_mutter_devkit() {
  require_tools pipewire wireplumber pw-cli xdotool
  [ -x /usr/libexec/mutter-devkit ] || { echo "SKIP: mutter's development kit (mutter-dev-bin) is not installed"; exit 77; }
  [ "${OUTPUT_SCALE:-1}" = 1 ] || require_tools gdctl
  # The viewer draws with cairo: the X server has no GL.
  # The session's bus is written down for gdctl, which sets the monitor's scale.
  # mutter looks for PipeWire once, at its start: PipeWire answers first. On a busy machine mutter may
  # still miss it, and its viewer then shows nothing: the session is started again.
  local session bus p try shown="" fx fy info w h deadline
  for try in 1 2 3; do
    if [ "$try" -gt 1 ]; then
      echo "NOTE: mutter's viewer showed nothing (log: $(grep -m1 -i pipewire "$tmp/mutter.log")); starting it again"
      stop_desktops
      new_runtime_dir
    fi
    # The bus a program of its own, ended last: dbus-run-session, ended with the rest, would leave it behind.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/mutter.bus" 2>"$tmp/bus.log" &
    bus=$!
    await '[ -s "$tmp/mutter.bus" ]' "the session bus did not start" "$tmp/bus.log"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/mutter.bus") bash -c 'pipewire & wireplumber &
      for i in $(seq 200); do timeout 1 pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.05; done
      GSK_RENDERER=cairo GDK_BACKEND=x11 "$@"; wait' session \
      mutter --wayland --no-x11 --devkit --wayland-display="$wayland_display" \
      >"$tmp/mutter.log" 2>&1 &
    session=$!
    desktop_pids=("$session" "$bus")
    await '[ -S "$XDG_RUNTIME_DIR/$wayland_display" ] && xwininfo -root -tree | grep -q "\"Mutter Development Kit\""' \
      "mutter did not start" "$tmp/mutter.log"
    # Each of the session's programs is ended by itself, mutter first.
    for p in pipewire wireplumber mutter; do desktop_pids=($(pgrep -P "$session" -x "$p") "${desktop_pids[@]}"); done
    find_compositor "Mutter Development Kit"
    deadline=$(($(now_ms) + 10000))
    until info=$(xwininfo -id "$compositor") && [ "$(field Width)" -gt 1000 ] &&
      in_picture "$("$xpixel" $(($(field Width) / 2)) $(($(field Height) / 2)))"; do
      [ "$(now_ms)" -lt "$deadline" ] || break
      sleep 0.05
    done
    [ "$(now_ms)" -lt "$deadline" ] && shown=1 && break
  done
  [ -n "$shown" ] || die "mutter's viewer showed nothing in three starts (log: $(tr '\n' ' ' <"$tmp/mutter.log"))"
  # The viewer's frame (shadow, title bar) around the picture, from the first pixel of the picture on the
  # middle row and down the left.
  fx=0 fy=0
  while [ "$fx" -lt 100 ] && ! in_picture "$("$xpixel" "$fx" $((SH / 2)))"; do fx=$((fx + 1)); done
  # Left of the title, which is dark too.
  while [ "$fy" -lt 200 ] && ! in_picture "$("$xpixel" $((fx + 10)) "$fy")"; do fy=$((fy + 1)); done
  info=$(xwininfo -id "$compositor")
  w=$(field Width) h=$(field Height)
  # The picture fills what is left of the window but for the frame, the same on the far sides.
  xdotool windowsize "$compositor" $((SW + 2 * fx)) $((SH + fy + fx)) windowmove -- "$compositor" "-$fx" "-$fy" ||
    die "cannot size mutter's viewer"
  await 'info=$(xwininfo -id "$compositor") && [ "$(field Width) $(field Height)" = "$((SW + 2 * fx)) $((SH + fy + fx))" ] &&
    in_picture "$("$xpixel" 0 0)" && in_picture "$("$xpixel" $((SW - 1)) $((SH - 1)))"' \
    "mutter's viewer does not show its monitor at 1:1 (frame $fx, $fy of ${w}x$h)" "$tmp/mutter.log"
  [ "${OUTPUT_SCALE:-1}" = 1 ] && return
  local bus monitor
  bus=$(cat "$tmp/mutter.bus")
  await 'DBUS_SESSION_BUS_ADDRESS=$bus gdctl show 2>/dev/null | grep -q "${SW}x${SH}@"' "mutter's monitor did not take the size ${SW}x$SH"
  monitor=$(DBUS_SESSION_BUS_ADDRESS=$bus gdctl show | sed -n 's/^.*Monitor \([^ ]*\) (.*$/\1/p' | head -n1)
  # mutter scales only a monitor whose logical size stays at 800 x 600 at least.
  if ! DBUS_SESSION_BUS_ADDRESS=$bus gdctl set --logical-monitor --primary --monitor "$monitor" --scale "$OUTPUT_SCALE" \
    >"$tmp/gdctl.log" 2>&1; then
    grep -q 'not supported' "$tmp/gdctl.log" && { echo "SKIP: mutter has no scale $OUTPUT_SCALE for a monitor of ${SW}x$SH"; exit 77; }
    die "cannot set the scale of mutter's monitor: $(cat "$tmp/gdctl.log")"
  fi
}
# Darker than the viewer's frame, as mutter's background is.
in_picture() { local r g b; read -r r g b <<<"$1" && ((r + g + b < 450)); }

# ---- the game

# The copy in the background with the environment ENV... (words for env), its output in kolu.log.
# SIGINT and SIGHUP as from a terminal: a script's background job would otherwise start with SIGINT
# ignored, and a suite run under nohup with SIGHUP; kolu_signals replaces that. With closed_stderr set,
# its error output is a pipe whose reader has gone, as from a launcher that closed it; with closed_std set,
# its input, output and error are closed. Sets kolu_pid.
launch() {
  local -a signals
  read -r -a signals <<<"${kolu_signals:---default-signal=INT,HUP}"
  if [ -n "${closed_stderr:-}" ]; then
    env "${signals[@]}" "$@" "${kolu_wrap[@]}" "${kolu_run[@]}" >"$tmp/kolu.log" 2> >(exec true) &
  elif [ -n "${closed_std:-}" ]; then
    env "${signals[@]}" "$@" "${kolu_wrap[@]}" "${kolu_run[@]}" <&- >&- 2>&- &
  else
    env "${signals[@]}" "$@" "${kolu_wrap[@]}" "${kolu_run[@]}" >"$tmp/kolu.log" 2>&1 &
  fi
  kolu_pid=$!
}

# The program the copy is started as: the copy itself, or for a Windows build (KOLU.exe) Wine with it;
# kolu_wrap, words before it, a command that starts it (and must end as it by exec).
kolu_run=("$tmp/kolu") kolu_wrap=() kolu_windows=""
# A Windows build's copy, kolu.exe beside where the settings go, run by Wine in a prefix of the test's own
# on this X server; KOLU_WINE_DPI, when set, is Wine's DPI (LogPixels) for it.
copy_windows_build() {
  on_wayland && { echo "SKIP: a Windows build runs on X11 under Wine, not on $DESKTOP"; exit 77; }
  if [ -z "${WINEPREFIX:-}" ] || [ -z "${wine_env_tmp:-}" ]; then
    source "$(dirname "${BASH_SOURCE[0]}")/../windows/wine_env.sh"
    wine_env_start || die "cannot make a Wine prefix"
    [ -z "${KOLU_WINE_DPI:-}" ] || wine_env_dpi "$KOLU_WINE_DPI" || die "cannot set Wine's DPI"
  fi
  cp "$1" "$tmp/kolu.exe" || die "cannot copy $1"
  kolu_run=(wine "$tmp/kolu.exe") kolu_windows=1
}

# A copy in a directory of its own: no settings file from an earlier run, none left behind; under the
# compositor with the environment kolu_env (words for env) beside the display's. Sets kolu_pid and wid.
kolu_env=()
start_kolu() {
  if [[ $1 == *.exe ]]; then
    copy_windows_build "$1"
  else
    cp "$1" "$tmp/kolu" || die "cannot copy $1"
  fi
  if on_wayland; then
    launch -u DISPLAY WAYLAND_DISPLAY="$wayland_display" "${kolu_env[@]}"
    # The input focus of the X server goes to the compositor's window, which hands it on.
    wid=$compositor
    local deadline=$(($(now_ms) + 15000))
    until where; do
      alive "$kolu_pid" || die "kolu ended before its window showed"
      [ "$(now_ms)" -lt "$deadline" ] || die "no KOLU window on the compositor's screen within 15 s"
      sleep 0.1
    done
    return
  fi
  launch
  wid=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^KOLU')
  [ -n "$wid" ] || die "no visible window named KOLU within 15 s"
}

# Whether the program ends within MS ms of START (in ms, as now_ms gives it).   ended_within START MS
ended_within() {
  while alive "$kolu_pid" && [ $(($(now_ms) - $1)) -lt "$2" ]; do sleep 0.02; done
  ! alive "$kolu_pid"
}

# The program must end within 3 s of what ended it (WHAT, done at START ms), with exit code 0; under Wine
# on the bare server within 5 s.
#   expect_exit WHAT START   (false after a failure told)
expect_exit() {
  local rc limit=3
  # Wine destroys a window it manages only after waiting 2 s for a window manager to withdraw it; on the
  # bare server there is none (a Win32 program of a few lines waits as long).
  [ -n "$kolu_windows" ] && [ "$DESKTOP" = bare ] && limit=5
  ended_within "$2" $((limit * 1000)) || die "kolu still runs $limit s after $1"
  wait "$kolu_pid"
  rc=$?
  kolu_pid=""
  [ "$rc" -eq 0 ] || { fail "kolu ended with exit code $rc after $1"; return 1; }
  echo "kolu ended $(($(now_ms) - $2)) ms after $1"
}

# The settings file beside the copied program holds each LINE; after a failure it is shown. False
# when there is no file.   expect_settings LINE ...
ini="$tmp/kluini.mrk"
expect_settings() {
  local before=$failures line lines
  [ -f "$ini" ] || { fail "no kluini.mrk beside the program"; return 1; }
  lines=$(cat "$ini")
  # A Windows build may end its lines as Windows does, with CR LF.
  [ -z "$kolu_windows" ] || lines=${lines//$'\r'/}
  for line in "$@"; do
    grep -qxF "$line" <<<"$lines" || fail "kluini.mrk lacks the line $line"
  done
  [ "$failures" -eq "$before" ] || sed 's/^/kluini.mrk: /' "$ini"
}

# xwininfo's figure NAME from $info.
# ---- the window's place and pixels

field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }

# Sets left and top, the window's place on the screen. Under the compositor it is found by its frame in
# the title bar's colour.
where() {
  if on_wayland; then
    local found
    found=$("$xpixel" -f $((432 * ${WINDOW_SCALE:-1})) $((700 * ${WINDOW_SCALE:-1})) $TITLE) || return 1
    read -r left top <<<"$found"
    return
  fi
  info=$(xwininfo -id "$wid") || return 1
  left=$(field 'Absolute upper-left X') top=$(field 'Absolute upper-left Y')
}
# Fills seen[] with the "R G B" of window-relative points X Y X Y ..., in window pixels (WINDOW_SCALE
# screen pixels each).
seen=()
look_at() {
  local -a pts=()
  while [ $# -ge 2 ]; do
    pts+=($((left + $1 * ${WINDOW_SCALE:-1})) $((top + $2 * ${WINDOW_SCALE:-1})))
    shift 2
  done
  mapfile -t seen < <("$xpixel" "${pts[@]}")
  [ ${#seen[@]} -eq $((${#pts[@]} / 2)) ]
}

# utime + stime of a process, all its threads, in clock ticks (fields 14 and 15 after the name).
cpu_ticks() {
  local rest
  rest=$(sed 's/^.*) //' "/proc/$1/stat") || return 1
  read -r -a f <<<"$rest"
  echo $((f[11] + f[12]))
}

# ---- looking and waiting
# What shows, and waiting for it.

is_title() { [ "$1" = "$TITLE" ]; }
is_white() { local r g b; read -r r g b <<<"$1" && ((r > 240 && g > 240 && b > 240)); }
is_sand() { local r g b; read -r r g b <<<"$1" && ((r > g && g > b + 20)); }
is_red() { local r g b; read -r r g b <<<"$1" && ((r > 180 && g < 130 && b < 130)); }
# An option dot: grey when off, coloured when on.
is_on() {
  local r g b lo hi
  read -r r g b <<<"$1" || return 1
  lo=$((r < g ? r : g)) lo=$((lo < b ? lo : b)) hi=$((r > g ? r : g)) hi=$((hi > b ? hi : b))
  ((hi - lo > 40))
}
# What look_at saw, for a failure's message.
seen_text() {
  local i out=""
  for i in "${!seen[@]}"; do out+=" [${seen[i]// /,}]"; done
  echo "${out# }"
}
# The name entry at the end of the intro: the close and minimise pictures shown, the name field white.
name_entry() {
  look_at 409 12 382 12 216 525 || return 1
  why="close, minimise, name field: $(seen_text)"
  ! is_title "${seen[0]}" && ! is_title "${seen[1]}" && is_white "${seen[2]}"
}
# The table between games, once the name is taken: its margins sand.
table_between() {
  look_at 30 600 400 600 216 160 || return 1
  why="the margins are $(seen_text)"
  is_sand "${seen[0]}" && is_sand "${seen[1]}" && is_sand "${seen[2]}"
}
# Runs CHECK (a function that may set $why) until it succeeds or MS milliseconds pass.
wait_for() {
  local check=$2 deadline=$(($(now_ms) + $1))
  why=""
  until where && "$check"; do
    alive "$kolu_pid" || { why="kolu ended; $why"; return 1; }
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# With the pointer at (PX, 500) the program opens its window at (LEFT, TOP), its title bar showing there;
# then SIGTERM ends it.   opens_at STEP PX LEFT TOP
opens_at() {
  local px=$2 want_left=$3 want_top=$4 start
  xdotool mousemove "$px" 500 || die "cannot move the pointer"
  start_kolu "$kolu"
  placed() { [ "$left $top" = "$want_left $want_top" ]; }
  if ! wait_for 5000 placed; then
    fail "$1: with the pointer at ($px, 500) the window is at ($left, $top), not ($want_left, $want_top)"
  else
    # Shown there: the title bar's colour at both of its ends.
    title() { look_at 40 4 420 30 && is_title "${seen[0]}" && is_title "${seen[1]}"; }
    wait_for 5000 title || fail "$1: no title bar at ($left, $top): $(seen_text)"
  fi
  start=$(now_ms)
  kill -TERM "$kolu_pid"
  expect_exit SIGTERM "$start"
}
