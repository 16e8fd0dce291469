#!/usr/bin/env bash
# cpack -G DEB: the package's control fields and file list, and an executable that still carries its
# version record after stripping. The package is only looked at, never installed.
# Usage: package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3
id=de.zeksoftware.kolu

for tool in dpkg-deb readelf; do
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
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The names alone, without version constraints or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
for p in libsdl2-2.0-0 libfreetype6 libfontconfig1 libcairo2 fonts-liberation2; do
  grep -qx "$p" <<<"$depends" || fail "Depends lacks $p: $(field Depends)"
done

expected=(./usr/bin/kolu "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml")
for size in 16 32 48 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
dpkg-deb -c "$deb" >"$tmp/list"
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(awk '$1 !~ /^d/ {print $6}' "$tmp/list" | sort); then
  fail "the package's files differ from the expected ones (< expected, > packed)"
fi
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/kolu$' "$tmp/list" || fail "usr/bin/kolu is not an executable of root's"

# The window's version line reads this section; stripping must leave it.
dpkg-deb -x "$deb" "$tmp/tree"
readelf -S "$tmp/tree/usr/bin/kolu" | grep -q '\.kolu_version' || fail "the version record was stripped"

echo "package $(basename "$deb") is complete"
