#!/usr/bin/env bash
# What a Windows player downloads, under Wine, checked by what is on disk and in the registry: the
# portable zip unpacked and started; an older version installed silently and started from its Start-menu
# link (its window shown, its settings in %APPDATA%\KOLU, nothing written beside it), with the installer
# and the uninstaller refusing to change it while it runs; the player's settings changed and this version
# installed over it, the settings kept; the uninstall key; the silent uninstall by the key's own command,
# which leaves the settings file and nothing else. The installer's texts follow the system's language.
# Prints the sizes and the times of the silent install and uninstall (under a persistent wineserver with
# openbox, a start of the installer or uninstaller now and then waits 10 s for Wine's RpcSs service).
# Usage: package_wine_test.sh CMAKE SOURCE_DIR EXE ZIP SETUP VERSION RELEASE_DATE PUBLISHER HOMEPAGE MAKENSIS
#        ICON STRIP (the packages' strip tool, or "")
# Sections: the prefix, an older version, the portable zip, the installer, the uninstaller.
set -euo pipefail
cmake=$1 source=$2 exe=$3 zip=$4 setup=$5 version=$6 date=$7 publisher=$8 homepage=$9 makensis=${10}
icon=${11} strip=${12}

# shellcheck source=SCRIPTDIR/../install/common.sh
. "$source/tests/install/common.sh"
require wine winepath xdotool xprop unzip
for f in "$zip" "$setup" "$exe"; do [ -f "$f" ] || fail "$f is not built"; done

# A Wine prefix, an X server and a window manager of the test's own, gone at its end; the installer's
# language is the one asked for below.
# shellcheck source=SCRIPTDIR/wine_env.sh
. "$source/tests/windows/wine_env.sh"
wine_env_display
# ---- the prefix

wine_env_start
export LC_ALL=C.UTF-8

windows_var() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
appdata=$(winepath -u "$(windows_var APPDATA)")
local_appdata=$(winepath -u "$(windows_var LOCALAPPDATA)")
temp=$(winepath -u "$(windows_var TEMP)")
appdata=${appdata%/} local_appdata=${local_appdata%/} temp=${temp%/}
[ -d "$appdata" ] && [ -d "$local_appdata" ] || fail "no %APPDATA% ($appdata) or %LOCALAPPDATA% ($local_appdata)"
settings=$appdata/KOLU/kluini.mrk
dir=$local_appdata/Programs/KOLU
dir_win="$(windows_var LOCALAPPDATA)\Programs\KOLU"
link=$appdata/Microsoft/Windows/Start\ Menu/Programs/KOLU.lnk
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KOLU'

now() { date +%s%N; }
seconds() { awk -v ns=$(($2 - $1)) 'BEGIN { printf "%.2f", ns / 1e9 }'; }
listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }
reg_value() { # NAME: the uninstall key's value, or nothing
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^    $1    REG_[A-Z_]*    //p"
}

# started COMMAND...: runs it in the background until the program's window is shown and sets pid to the
# program's process (Wine's _NET_WM_PID); stopped: asks it to close as Windows does (WM_CLOSE), waits.
started() {
  WINEDEBUG=err+all "$@" >"$tmp/started.log" 2>&1 &
  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --classname '^kolu\.exe$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of kolu.exe after: $*; $(cat "$tmp/started.log")
windows: $(xdotool search --name '.' getwindowname %@ 2>/dev/null | tr '\n' '|')"
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
  [ "$size" = 432x700 ] || fail "the window is $size, not 432x700"
  pid=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
  [ -n "$pid" ] || fail "the window names no process"
}
stopped() {
  wine taskkill /IM kolu.exe >/dev/null 2>&1 || true
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "kolu.exe did not end on WM_CLOSE"
}

# ---- an older version

# An older version, installed silently: a program a little different from this one (not stripped).
IFS=. read -r major minor patch tweak <<<"$version"
older=$((major > 0 ? major - 1 : 0)).$minor.$patch.$tweak
[ "$older" != "$version" ] || older=0.0.0.0
cp "$exe" "$tmp/older.exe"
printf 'older' >>"$tmp/older.exe"
"$cmake" -DEXE="$tmp/older.exe" -DICON="$icon" -DLICENSE="$source/LICENSE" -DVERSION="$older" -DRELEASE_DATE="$date" \
  -DPUBLISHER="$publisher" -DHOMEPAGE="$homepage" -DMAKENSIS="$makensis" -DWORK="$tmp/older" \
  -DOUTPUT="$tmp/kolu-$older-setup.exe" -P "$source/data/windows/installer.cmake" >"$tmp/older.log" 2>&1 ||
  fail "making the older installer: $(cat "$tmp/older.log")"
start=$(now)
wine "$tmp/kolu-$older-setup.exe" /S >/dev/null 2>&1 || true
fresh_time=$(seconds "$start" "$(now)")
[ "$(reg_value DisplayVersion)" = "$older" ] || fail "the older version's key reads \"$(reg_value DisplayVersion)\""
cmp -s "$dir/kolu.exe" "$tmp/older.exe" || fail "the older program is not installed: $(listing "$local_appdata")"
installed="./LICENSE.txt ./kolu.exe ./kolu.installed ./uninstall.exe "

# ---- the portable zip

# The portable zip: the folder KOLU and nothing beside it, the texts with Windows' line ends; started
# there, the program keeps its settings beside itself.
portable=$WINEPREFIX/drive_c/Spiele
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
got=$(listing "$portable")
[ "$got" = "./KOLU ./KOLU/LICENSE.txt ./KOLU/LIESMICH.txt ./KOLU/README.txt ./KOLU/kolu.exe " ] ||
  fail "the zip holds: $got"
# The packages' program is the one built, stripped as for the Debian package.
stripped() { # EXE OUT
  if [ -n "$strip" ]; then SOURCE_DATE_EPOCH=0 "$strip" -o "$2" "$1"; else cp "$1" "$2"; fi
}
stripped "$exe" "$tmp/built.exe"
stripped "$portable/KOLU/kolu.exe" "$tmp/packed.exe"
cmp -s "$tmp/built.exe" "$tmp/packed.exe" || fail "the zip's kolu.exe is not the one built"
for text in LICENSE.txt LIESMICH.txt README.txt; do
  if grep -q $'[^\r]$' "$portable/KOLU/$text" || grep -q '^$' "$portable/KOLU/$text"; then
    fail "$text has a line without CRLF"
  fi
done
grep -q 'kluini\.mrk' "$portable/KOLU/README.txt" && grep -q 'kluini\.mrk' "$portable/KOLU/LIESMICH.txt" ||
  fail "a read-me does not say where the settings are kept"
started wine 'C:\Spiele\KOLU\kolu.exe'
stopped
[ -f "$portable/KOLU/kluini.mrk" ] || fail "the portable copy kept no settings beside itself: $(listing "$portable")"
[ ! -e "$appdata/KOLU" ] || fail "the portable copy wrote into %APPDATA%\\KOLU: $(listing "$appdata/KOLU")"

# ---- the installer

# The installer's texts follow the system's language: its window's title, in English and in German.
for case in "C.UTF-8|KOLU Setup" "de_DE.UTF-8|Installation von KOLU"; do
  lang=${case%%|*} want=${case#*|}
  LC_ALL=$lang wine "$setup" >/dev/null 2>&1 &
  title=""
  for _ in $(seq 100); do
    title=$(xdotool search --onlyvisible --name 'KOLU' getwindowname %@ 2>/dev/null | grep -F "$want" | head -1) &&
      [ -n "$title" ] && break
    sleep 0.1
  done
  wine taskkill /F /IM "$(basename "$setup")" >/dev/null 2>&1 || true
  wait $! 2>/dev/null || true
  [ -n "$title" ] || fail "with LC_ALL=$lang no installer window reads \"$want\""
done
[ "$(listing "$dir")" = "$installed" ] || fail "an installer stopped on its first page changed $dir"

# Started from the Start menu, the installed copy keeps its settings in %APPDATA%\KOLU, never beside
# itself. While it runs, neither the installer nor the uninstaller (run in place, to see its end) changes
# anything, and both say so.
[ -f "$link" ] || fail "no Start-menu entry KOLU: $(listing "$appdata/Microsoft/Windows/Start Menu/Programs")"
started wine start "$(winepath -w "$link")"
status=0
wine "$setup" /S >/dev/null 2>&1 || status=$?
[ $status -ne 0 ] || fail "the silent install over the running program reports success"
status=0
wine "$dir/uninstall.exe" /S "_?=$dir_win" >/dev/null 2>&1 || status=$?
[ $status -ne 0 ] || fail "the silent uninstall of the running program reports success"
[ "$(reg_value DisplayVersion)" = "$older" ] && cmp -s "$dir/kolu.exe" "$tmp/older.exe" && [ -f "$link" ] ||
  fail "the running program's installation was changed"
[ "$(listing "$dir")" = "$installed" ] || fail "the running program's folder holds: $(listing "$dir")"
stopped
[ -f "$settings" ] || fail "the installed copy did not write $settings"
[ "$(listing "$dir")" = "$installed" ] || fail "the installed copy wrote beside itself: $(listing "$dir")"

# The player changed the settings; this version goes over the older one.
printf '[setup]\r\nral=0\r\nr50=1\r\nri1=0\r\nri2=1\r\n' >"$settings"
cp "$settings" "$tmp/settings"
start=$(now)
wine "$setup" /S >/dev/null 2>&1 || true
install_time=$(seconds "$start" "$(now)")
[ "$(listing "$dir")" = "$installed" ] || fail "installed: $(listing "$dir")"
cmp -s "$dir/kolu.exe" "$portable/KOLU/kolu.exe" || fail "the upgrade left the older program"
cmp -s "$settings" "$tmp/settings" || fail "the upgrade changed the player's settings"
[ -f "$link" ] || fail "no Start-menu entry KOLU after the upgrade"

kilobytes=$(($(du -cb --apparent-size "$dir"/* | tail -1 | cut -f1) / 1024))
size=$(reg_value EstimatedSize)
[ -n "$size" ] && [ $((size)) -ge $((kilobytes - 1)) ] && [ $((size)) -le $((kilobytes + 5)) ] ||
  fail "EstimatedSize is \"$size\", the files have $kilobytes KiB"
quiet=$(reg_value QuietUninstallString)
for pair in "DisplayName|KOLU" "DisplayVersion|$version" "Publisher|$publisher" "URLInfoAbout|$homepage" \
  "DisplayIcon|$dir_win\\kolu.exe,0" "InstallLocation|$dir_win" "UninstallString|\"$dir_win\\uninstall.exe\"" \
  "QuietUninstallString|\"$dir_win\\uninstall.exe\" /S" "NoModify|0x1" "NoRepair|0x1"; do
  name=${pair%%|*} want=${pair#*|}
  got=$(reg_value "$name")
  [ "$got" = "$want" ] || fail "the uninstall key's $name is \"$got\", not \"$want\""
done

# This version, started from the Start menu too, writes the settings where the older one did.
touch -d @1000000000 "$settings"
started wine start "$(winepath -w "$link")"
stopped
[ "$(stat -c %Y "$settings")" -gt 1000000000 ] || fail "the upgraded copy did not write $settings"
[ "$(listing "$dir")" = "$installed" ] || fail "the upgraded copy wrote beside itself: $(listing "$dir")"
cp "$settings" "$tmp/settings"

# ---- the uninstaller

# The key's own silent command. The uninstaller runs from a copy in %TEMP%, which it leaves to Windows
# to remove at the next start, and its first process ends at once: done is when the folder and then the
# key are gone, the uninstaller's last step.
before=$(find "$temp" -mindepth 1 | LC_ALL=C sort)
start=$(now)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString reads $quiet"
wine "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >/dev/null 2>&1 || true
for _ in $(seq 1200); do [ -e "$dir" ] || break; sleep 0.05; done
for _ in $(seq 300); do wine reg query "$key" >/dev/null 2>&1 || break; sleep 0.1; done
uninstall_time=$(seconds "$start" "$(now)")
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall key is still there"
[ ! -e "$dir" ] || fail "the program's folder is still there: $(listing "$dir")"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
cmp -s "$settings" "$tmp/settings" || fail "the uninstall changed or removed the player's settings"
[ "$(listing "$appdata/KOLU")" = "./kluini.mrk " ] || fail "left in %APPDATA%\\KOLU: $(listing "$appdata/KOLU")"
left=$(wine reg query HKCU /s 2>/dev/null | tr -d '\r' | grep -i 'kolu' || true)
[ -z "$left" ] || fail "the registry still names KOLU: $left"
# What it left in %TEMP% goes at the next start of Windows.
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
  2>/dev/null | tr -d '\r')
while IFS= read -r path; do
  [ -n "$path" ] || continue
  grep -qiF "$(winepath -w "$path" | tr -d '\r')" <<<"$pending" || fail "left in %TEMP%: $path"
done < <(comm -13 <(echo "$before") <(find "$temp" -mindepth 1 | LC_ALL=C sort))

# The interactive uninstall asks whether the settings go too: Enter keeps them, Yes removes them.
# new_window SEEN...: waits for a shown window named KOLU other than those given and prints it.
new_window() {
  local window
  for _ in $(seq 150); do
    for window in $(xdotool search --onlyvisible --name 'KOLU' 2>/dev/null); do
      [[ " $* " == *" $window "* ]] || { echo "$window"; return 0; }
    done
    sleep 0.1
  done
  fail "no new window of the uninstaller"
}
press() { # WINDOW KEY: on a bare X server a Wine window has the keyboard only when it is given it
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
  xdotool key "$2"
}
for case in "Return|kept" "y|removed"; do
  answer=${case%%|*} want=${case#*|}
  wine "$setup" /S >/dev/null 2>&1 || true
  [ -f "$dir/uninstall.exe" ] || fail "installing again: $(listing "$local_appdata")"
  wine "$dir/uninstall.exe" >/dev/null 2>&1 &
  page=$(new_window)
  press "$page" Return
  question=$(new_window "$page")
  press "$question" "$answer"
  for _ in $(seq 150); do wine reg query "$key" >/dev/null 2>&1 || break; sleep 0.1; done
  ! wine reg query "$key" >/dev/null 2>&1 && [ ! -e "$dir" ] || fail "the interactive uninstall left the program"
  # Its last page closes on Enter once the work is done.
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name 'KOLU' 2>/dev/null | grep -qx "$page" || break
    press "$page" Return 2>/dev/null || true
    sleep 0.5
  done
  ! xdotool search --onlyvisible --name 'KOLU' 2>/dev/null | grep -q . || fail "the uninstaller's window stays"
  if [ "$want" = kept ]; then
    cmp -s "$settings" "$tmp/settings" || fail "Enter at the question removed or changed the settings"
  else
    [ ! -e "$appdata/KOLU" ] || fail "Yes at the question left: $(listing "$appdata/KOLU")"
  fi
done

echo "zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$setup") bytes;" \
  "silent install: $fresh_time s, over $older: $install_time s; silent uninstall: $uninstall_time s"
