#!/usr/bin/env bash
# cpack -G DEB: the package's control fields and file list, an executable that still carries its
# version record after stripping, and Debian's checker without an error or a warning. The package is
# only looked at, never installed.
# Usage: package_test.sh CPACK BUILD_DIR VERSION MAINTAINER
set -euo pipefail
cpack=$1 build=$2 version=$3 maintainer=$4
id=de.zeksoftware.kolu

for tool in dpkg-deb readelf lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"
  fail "cpack"
}
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, found ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kolu_${version}_$arch.deb" ] || fail "file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kolu ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# The names alone, without version constraints or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
for p in libsdl2-2.0-0 libfreetype6 libfontconfig1 libcairo2 fonts-liberation2; do
  grep -qx "$p" <<<"$depends" || fail "Depends lacks $p: $(field Depends)"
done

expected=(./usr/games/kolu "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/man/man6/kolu.6.gz ./usr/share/man/de/man6/kolu.6.gz ./usr/share/doc/kolu/changelog.gz
  ./usr/share/doc/kolu/copyright)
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

# Informational tags are shown, not failed on.
status=0
out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$out" || true
[ $status -eq 0 ] || fail "lintian"

echo "package $(basename "$deb") is complete"
