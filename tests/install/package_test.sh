#!/usr/bin/env bash
# The packages dpkg-buildpackage made (package_build.sh): the control fields and file list, the version
# of this release's build, an executable that still carries its version record after stripping and whose
# debug symbols are in kolu-dbgsym, built with this release's flags, dependencies named as this release
# names them, Debian's checker without a single tag, and the package installed into a private root,
# started there and removed again.
# Usage: package_test.sh PACKAGE_DIR SOURCE_DIR MAINTAINER HOMEPAGE_URL
set -euo pipefail
packages=$1 source=$2 maintainer=$3 homepage=$4
id=de.zeksoftware.kolu

# shellcheck source=SCRIPTDIR/common.sh
. "$(dirname "$0")/common.sh"
require dpkg dpkg-deb dpkg-parsechangelog dpkg-buildflags readelf lintian apt-get Xvfb xdotool

# The source's version, and on a numbered release (12, 13, ...) a suffix of its own unless the changelog's
# entry is for one release: two releases' builds are different packages, and each sorts below the next
# release's.
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
distribution=$(dpkg-parsechangelog -l "$source/debian/changelog" -SDistribution)
release=$(sed -n 's/^\([0-9][0-9]*\)[.].*/\1/p' /etc/debian_version)
case "$distribution" in
  unstable | experimental | UNRELEASED) [ -z "$release" ] || version+="~deb${release}u1" ;;
esac
arch=$(dpkg --print-architecture)
deb=$packages/kolu_${version}_$arch.deb
dbgsym=$packages/kolu-dbgsym_${version}_$arch.deb
changes=("$packages"/kolu_*_"$arch".changes)
[ -f "$deb" ] && [ -f "$dbgsym" ] && [ -f "${changes[0]}" ] ||
  fail "expected $(basename "$deb"), $(basename "$dbgsym") and a .changes; found: $(ls "$packages")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kolu ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage: $(field Homepage)"
# Both members compressed as Debian's own packages are.
[ "$(ar t "$deb" | tr '\n' ' ')" = "debian-binary control.tar.xz data.tar.xz " ] || fail "members: $(ar t "$deb")"

expected=(./usr/games/kolu "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/man/man6/kolu.6.gz ./usr/share/man/de/man6/kolu.6.gz ./usr/share/doc/kolu/changelog.gz
  ./usr/share/doc/kolu/changelog.Debian.gz ./usr/share/doc/kolu/copyright ./usr/share/lintian/overrides/kolu)
for size in 16 32 48 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
dpkg-deb -c "$deb" >"$tmp/list"
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(awk '$1 !~ /^d/ {print $6}' "$tmp/list" | sort); then
  fail "the package's files differ from the expected ones (< expected, > packed)"
fi
grep -q '^-rwxr-xr-x root/root .* \./usr/games/kolu$' "$tmp/list" || fail "usr/games/kolu is not an executable of root's"

# The window's version line reads this section; stripping must leave it. (Read whole: grep -q leaving
# early would break readelf's pipe, which pipefail reports as a failure.)
dpkg-deb -x "$deb" "$tmp/tree"
sections=$(readelf -S "$tmp/tree/usr/games/kolu")
grep -q '\.kolu_version' <<<"$sections" || fail "the version record was stripped"
grep -qx "Exec=/usr/games/kolu" "$tmp/tree/usr/share/applications/$id.desktop" || fail "the menu entry does not start /usr/games/kolu"

# The debug symbols are kolu-dbgsym's, found by the executable's build ID; they show the optimisation
# this release's build flags ask for.
[ "$(dpkg-deb -f "$dbgsym" Depends)" = "kolu (= $version)" ] || fail "kolu-dbgsym depends on: $(dpkg-deb -f "$dbgsym" Depends)"
build_id=$(readelf -n "$tmp/tree/usr/games/kolu" | sed -n 's/.*Build ID: *//p')
[ -n "$build_id" ] || fail "the executable has no build ID"
dpkg-deb -x "$dbgsym" "$tmp/dbgsym"
debug=$tmp/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$debug" ] || fail "kolu-dbgsym has no $(basename "$debug"): $(dpkg-deb -c "$dbgsym")"
producer=$(readelf --debug-dump=info "$debug" 2>/dev/null | grep -m1 'DW_AT_producer.*GNU C++' || true)
level=$(dpkg-buildflags --get CXXFLAGS | grep -oE -- '-O[0-9s]' | tail -1)
grep -qE -- "-g( |$).*$level( |$)|$level( |$).*-g( |$)" <<<"$producer" ||
  fail "the program was not built with this release's flags (-g $level): $producer"

# Dependencies by this release's names (Debian 13 renamed some): the package that holds each library
# the program needs here, or a name it provides (sdl2-compat's stands in for libsdl2-2.0-0), and the
# one that holds Liberation Sans, and no transitional package.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
owners() {
  local p
  for p in $({ dpkg-query -S "$1" 2>/dev/null || true; } | sed 's/: .*//; s/, /\n/g' | sed 's/:[a-z0-9]*$//' | sort -u); do
    echo "$p"
    dpkg-query -W -f='${Provides}\n' "$p" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g; /^$/d'
  done
}
needed=$(readelf -d "$tmp/tree/usr/games/kolu" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the program needs no library?"
for lib in $needed "LiberationSans-Regular.ttf"; do
  found=$(owners "*/$multiarch/$lib")
  [ -n "$found" ] || found=$(owners "*/$lib")
  [ -n "$found" ] || fail "no package of this system holds $lib"
  grep -qxF -f <(echo "$found") <<<"$depends" || fail "Depends names none of ${found//$'\n'/ } for $lib: $(field Depends)"
done
# The packaging page gives each stable release's Depends line as its package has it.
page=$source/docs/packaging.md
if [ -n "$release" ]; then
  readme=$(awk -v want="Debian $release:" '
    index($0, "    " want " ") == 1 { on = 1; $0 = substr($0, length(want) + 6); printf "%s", $0; next }
    on && /^      [^ ]/ { sub(/^ +/, " "); printf "%s", $0; next }
    on { exit }' "$page")
  [ "$readme" = "$(field Depends)" ] ||
    fail "docs/packaging.md's Depends of Debian $release says \"$readme\", the package \"$(field Depends)\""
fi
# shellcheck disable=SC2086 # one name a word
transitional=$(apt-cache show --no-all-versions $depends 2>/dev/null |
  awk '/^Package:/ {p = $2} /^Description[^:]*:/ && tolower($0) ~ /transitional/ {print p}')
[ -z "$transitional" ] || fail "Depends names the transitional package $transitional"

# Not a single tag, pedantic ones too, on everything the build made.
status=0
out=$(lintian --fail-on error,warning,info,pedantic --display-info --pedantic "${changes[0]}" 2>&1) || status=$?
out=$(grep -v 'running with root privileges' <<<"$out" || true)
[ $status -eq 0 ] && [ -z "$out" ] || fail "lintian: $out"

# Installed: its dependencies resolve against this system's archive (apt-get -s only simulates), and
# dpkg puts it into a root of our own, where the program shows its window and ends on SIGTERM with
# its settings written; removed, nothing of the package is left.
out=$(apt-get -s install "$deb" 2>&1) || fail "apt-get cannot install the package: $out"
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The libraries are this system's, outside the private root.
dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless "$@"; }
out=$(dpkg_root -i "$deb" 2>&1) || fail "dpkg -i: $out"
dpkg_root -L kolu >"$tmp/installed"
grep -qx /usr/games/kolu "$tmp/installed" || fail "dpkg does not list /usr/games/kolu"
# An X server of its own on a display it picks itself, as the window tests have it (xvfb-run -a guesses
# a number from the lock files it sees, and a server in another root on this machine holds one without
# a lock file here).
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not name its display within 10 s: $(cat "$tmp/xvfb.log")"
# shellcheck disable=SC2016 # expanded by the inner shell
DISPLAY=":$(head -n1 "$tmp/display")" HOME=$tmp/home SDL_VIDEODRIVER=x11 timeout 60 env -u XAUTHORITY -u XDG_CONFIG_HOME \
  bash -c '"$1" & pid=$!
    timeout 20 xdotool search --sync --name "^KOLU" >/dev/null || { kill -KILL $pid; exit 3; }
    kill -TERM $pid; wait $pid' _ "$root/usr/games/kolu" >"$tmp/run.log" 2>&1 ||
  fail "the installed program did not show its window and end cleanly (exit $?): $(cat "$tmp/run.log")"
# Installed, the program keeps its settings in the player's folder, never beside itself, although the
# private root's games folder is ours (root's) to write.
[ -s "$tmp/home/.config/kolu/kluini.mrk" ] || fail "the installed program wrote no settings into ~/.config/kolu"
[ ! -e "$root/usr/games/kluini.mrk" ] || fail "the installed program wrote its settings beside itself"
out=$(dpkg_root --purge kolu 2>&1) || fail "dpkg --purge: $out"
left=$(cd "$root" && find . ! -type d ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left after removal: $left"

echo "packages $(basename "$deb") and $(basename "$dbgsym") are complete"
