#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the expected files, a menu entry and metainfo that
# validate and agree with each other, the icons at their sizes, and the release's version and day in
# the metainfo, the changelog and the manual pages.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION RELEASE_DATE
set -euo pipefail
cmake=$1 build=$2 source=$3 version=$4 date=$5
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

expected=(games/kolu "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  share/man/man6/kolu.6.gz share/man/de/man6/kolu.6.gz share/doc/kolu/changelog.gz share/doc/kolu/copyright)
for size in 16 32 48 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort); then
  fail "the installed files differ from the expected ones (< expected, > installed)"
fi
[ -x "$usr/games/kolu" ] || fail "games/kolu is not executable"

# The menu entry: valid without a single remark, and pointing at what was installed.
desktop=$usr/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate remarks: $out"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Categories)" = "Game;CardGame;" ] || fail "Categories: $(key Categories)"
# The games folder is not on every session's search path: the entry names the installed program.
for k in Exec TryExec; do
  [ "$(key $k)" = "$usr/games/kolu" ] || fail "$k=$(key $k), the program is $usr/games/kolu"
done
# A prefix with blanks, quotes, a dollar and a percent sign: Exec holds it quoted, as one argument.
odd=$tmp/'a b "q" $x & 100%'/usr
"$cmake" --install "$build" --prefix "$odd" >/dev/null
odd_desktop=$odd/share/applications/$id.desktop
out=$(desktop-file-validate "$odd_desktop" 2>&1) || fail "desktop-file-validate, odd prefix: $out"
exec_line=$(sed -n 's/^Exec=//p' "$odd_desktop" | sed 's/\\\\/\\/g; s/%%/%/g')
eval "words=($exec_line)"
[ "${#words[@]}" = 1 ] && [ "${words[0]}" = "$odd/games/kolu" ] || fail "Exec=$exec_line, the program is $odd/games/kolu"
[ "$(sed -n 's/^TryExec=//p' "$odd_desktop")" = "$odd/games/kolu" ] || fail "TryExec, odd prefix"
[ "$(key Icon)" = "$id" ] || fail "Icon names $(key Icon), the icons are $id"
for k in Name 'Name\[de\]' Comment 'Comment\[de\]' Keywords 'Keywords\[de\]'; do
  [ -n "$(key "$k")" ] || fail "the entry lacks $k"
done

# The metainfo on its own, then with the desktop file it launches. Pedantic remarks leave the exit
# status 0, so any remark at all fails.
validate() {
  local out
  out=$(appstreamcli "$@" --pedantic --no-net 2>&1) || fail "appstreamcli $*: $out"
  ! grep -E '^[EWIP]: ' <<<"$out" || fail "appstreamcli $* has remarks"
}
metainfo=$usr/share/metainfo/$id.metainfo.xml
validate validate "$metainfo"
validate validate-tree "$root"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" || fail "the release is not $version of $date"
grep -q "<binary>kolu</binary>" "$metainfo" || fail "provides/binary is not kolu"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"

# With a web folder for the screenshots they are listed, the README's picture first, and still valid.
shots=$tmp/with-screenshots.metainfo.xml
"$cmake" -DTEMPLATE="$source/data/$id.metainfo.xml.in" -DOUTPUT="$shots" \
  -DSCREENSHOT_URL=https://example.org/kolu/ "-DSCREENSHOTS=screenshot.png;game.png" \
  -DKOLU_VERSION="$version" -DKOLU_RELEASE_DATE="$date" -P "$source/data/metainfo.cmake"
validate validate "$shots"
default=$(sed -n '/<screenshot type="default">/,/<\/screenshot>/p' "$shots")
grep -q '<image>https://example.org/kolu/screenshot.png</image>' <<<"$default" ||
  fail "the default screenshot is not the README's"
grep -q '<caption>The table between games</caption>' <<<"$default" || fail "the default screenshot has no caption"
grep -q '<image>https://example.org/kolu/game.png</image>' "$shots" || fail "the second screenshot is missing"

# Each icon is a PNG of its folder's size: signature, then width and height in the IHDR chunk.
for size in 16 32 48 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h"
done

# The changelog's newest entry is this version, of the day the metainfo gives, with its weekday.
changelog=$(zcat "$usr/share/doc/kolu/changelog.gz")
[ "$(head -1 <<<"$changelog")" = "kolu ($version) unstable; urgency=medium" ] || fail "changelog: $(head -1 <<<"$changelog")"
day=$(date -u -R -d "$date 12:00")
grep -q "^ -- .* <.*@.*>  $day\$" <<<"$changelog" || fail "the changelog's entry is not signed on $day"
# The weekday is worked out by CMake; other days than today's release, across months and leap years.
for d in 2024-02-29 2025-01-01 2000-03-01 2100-02-28 2027-10-31; do
  got=$("$cmake" -DKOLU_RELEASE_DATE=$d -P "$source/data/release.cmake" 2>&1)
  [ "$got" = "$(date -u -R -d "$d 12:00")" ] || fail "the changelog's day of $d reads $got"
done
for page in man6/kolu.6.gz de/man6/kolu.6.gz; do
  grep -q "^\.TH KOLU 6 $date \"KOLU $version\"" <(zcat "$usr/share/man/$page") || fail "$page is not of $version, $date"
done

echo "installed tree is complete and valid"
