#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the expected files, a menu entry and metainfo that
# validate and agree with each other, and the icons at their sizes.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3
id=de.zeksoftware.kolu

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
"$cmake" --install "$build" --prefix "$root/usr" >/dev/null
usr=$root/usr

fail() {
  echo "FAIL: $*"
  exit 1
}

expected=(bin/kolu "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml")
for size in 16 32 48 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort); then
  fail "the installed files differ from the expected ones (< expected, > installed)"
fi
[ -x "$usr/bin/kolu" ] || fail "bin/kolu is not executable"

# The menu entry: valid without a single remark, and pointing at what was installed.
desktop=$usr/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate remarks: $out"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Categories)" = "Game;CardGame;" ] || fail "Categories: $(key Categories)"
[ "$(key Exec)" = kolu ] || fail "Exec does not start the installed kolu"
[ "$(key Icon)" = "$id" ] || fail "Icon names $(key Icon), the icons are $id"
for k in Name 'Name\[de\]' Comment 'Comment\[de\]' Keywords 'Keywords\[de\]'; do
  [ -n "$(key "$k")" ] || fail "the entry lacks $k"
done

# The metainfo on its own, then with the desktop file it launches.
metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q "<binary>kolu</binary>" "$metainfo" || fail "provides/binary is not kolu"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"

# With a web folder for the screenshots they are listed, the README's picture first, and still valid.
shots=$tmp/with-screenshots.metainfo.xml
"$cmake" -DTEMPLATE="$source/data/$id.metainfo.xml.in" -DOUTPUT="$shots" \
  -DSCREENSHOT_URL=https://example.org/kolu/ "-DSCREENSHOTS=screenshot.png;table.png" -P "$source/data/metainfo.cmake"
appstreamcli validate --no-net "$shots" || fail "appstreamcli validate with screenshots"
grep -A1 '<screenshot type="default">' "$shots" | grep -q '<image>https://example.org/kolu/screenshot.png</image>' ||
  fail "the default screenshot is not the README's"
grep -q '<image>https://example.org/kolu/table.png</image>' "$shots" || fail "the second screenshot is missing"

# Each icon is a PNG of its folder's size: signature, then width and height in the IHDR chunk.
for size in 16 32 48 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h"
done

echo "installed tree is complete and valid"
