#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the expected files, a menu entry and metainfo that
# validate and agree with each other, the icons at their sizes, the release's version, day and
# changes in the metainfo, the changelog and the manual pages, and the web addresses in each.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION RELEASE_DATE HOMEPAGE_URL BUGS_URL
set -euo pipefail
cmake=$1 build=$2 source=$3 version=$4 date=$5 homepage=$6 bugs=$7
id=de.zeksoftware.kolu

# shellcheck source=SCRIPTDIR/common.sh
. "$(dirname "$0")/common.sh"
require desktop-file-validate appstreamcli
root=$tmp/root
"$cmake" --install "$build" --prefix "$root/usr" >/dev/null
usr=$root/usr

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
grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" || fail "the release is not $version of $date"
grep -q "<binary>kolu</binary>" "$metainfo" || fail "provides/binary is not kolu"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the home page is not $homepage"
grep -qF "<url type=\"bugtracker\">$bugs</url>" "$metainfo" || fail "the bug tracker is not $bugs"
# AppStream 1.0 calls <developer_name> deprecated; the validators before it know only that. The form
# is that of the release built on (Debian 13 brought AppStream 1.0), whatever was installed when the
# build was configured; this release's validator above accepts it.
release=$(sed -n 's/^\([0-9][0-9]*\)[.].*/\1/p' /etc/debian_version 2>/dev/null || true)
if [ -z "$release" ] || [ "$release" -ge 13 ]; then
  appstream=1.0
  grep -q '<developer id="de.zeksoftware">' "$metainfo" || fail "Debian ${release:-testing}: no <developer id>"
  ! grep -q '<developer_name>' "$metainfo" || fail "Debian ${release:-testing}: <developer_name>"
else
  appstream=0.16
  grep -q '<developer_name>ZEK-Software</developer_name>' "$metainfo" || fail "Debian $release: no <developer_name>"
fi
# The release's changes are the items of the changelog's newest entry, continuation lines joined,
# without the headers that group them by who made them ("  [ Name ]").
items() { sed 's/^[[:space:]]*//; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' | tr '\n' ' ' | sed 's/  */ /g; s/^ //; s/ $//'; }
changelog=$(zcat "$usr/share/doc/kolu/changelog.gz")
want=$(sed -n '2,/^ -- /p' <<<"$changelog" | grep -v -e '^ -- ' -e '^  \[' | sed 's/^  \* /* /' | items)
got=$(sed -n '/<release /,/<\/release>/p' "$metainfo" | sed -n 's|.*<li>\(.*\)</li>.*|* \1|p' | items)
[ -n "$got" ] && [ "$got" = "$want" ] || fail "the release says \"$got\", the changelog \"$want\""

# With a web folder for the screenshots they are listed, the README's picture first with its 2x
# picture as its image for scale 2, and still valid; an ampersand in an address is escaped.
shots=$tmp/with-screenshots.metainfo.xml
"$cmake" -DTEMPLATE="$source/data/$id.metainfo.xml.in" -DOUTPUT="$shots" -DKOLU_VERSION="$version" \
  -DKOLU_RELEASE_DATE="$date" -DKOLU_CHANGELOG="$source/data/changelog.in" -DKOLU_HOMEPAGE_URL="$homepage" \
  "-DKOLU_BUGS_URL=https://example.org/bugs?product=kolu&version=$version" -DKOLU_APPSTREAM_VERSION="$appstream" \
  -DKOLU_SCREENSHOT_URL=https://example.org/kolu/ -DKOLU_SCREENSHOT_DIR="$source/docs" \
  "-DKOLU_SCREENSHOTS=screenshot.png;game.png;screenshot-2x.png" -P "$source/data/metainfo.cmake"
validate validate "$shots"
default=$(sed -n '/<screenshot type="default">/,/<\/screenshot>/p' "$shots")
grep -q '<image type="source" width="432" height="700">https://example.org/kolu/screenshot.png</image>' <<<"$default" ||
  fail "the default screenshot is not the README's: $default"
grep -q '<image type="thumbnail" width="864" height="1400" scale="2">https://example.org/kolu/screenshot-2x.png</image>' \
  <<<"$default" || fail "the default screenshot has not the 2x picture for scale 2: $default"
grep -q '<caption>The table between games</caption>' <<<"$default" || fail "the default screenshot has no caption"
[ "$(grep -c '<screenshot[ >]' "$shots")" = 2 ] || fail "not two screenshots: $(grep '<image' "$shots")"
grep -q '<image type="source" width="432" height="700">https://example.org/kolu/game.png</image>' "$shots" ||
  fail "the second screenshot is missing"
grep -qF '<url type="bugtracker">https://example.org/bugs?product=kolu&amp;version=' "$shots" ||
  fail "the ampersand of the bug tracker's address is not escaped"

# Each icon is a PNG of its folder's size: signature, then width and height in the IHDR chunk.
for size in 16 32 48 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h"
done

# The changelog's newest entry is this version, of the day the metainfo gives, with its weekday.
[ "$(head -1 <<<"$changelog")" = "kolu ($version) unstable; urgency=medium" ] || fail "changelog: $(head -1 <<<"$changelog")"
day=$(date -u -R -d "$date 12:00")
grep -q "^ -- .* <.*@.*>  $day\$" <<<"$changelog" || fail "the changelog's entry is not signed on $day"
# The weekday is worked out by CMake; other days than today's release, across months and leap years.
# The same moment in seconds is the time of the package's files.
for d in 2024-02-29 2025-01-01 2000-03-01 2100-02-28 2027-10-31 1970-01-01; do
  got=$("$cmake" -DKOLU_RELEASE_DATE=$d -P "$source/data/release.cmake" 2>&1)
  want=$(date -u -R -d "$d 12:00" && date -u +%s -d "$d 12:00")
  [ "$got" = "$want" ] || fail "the changelog's day and its seconds of $d read $got, not $want"
done
# Each manual page tells where bugs go (BUGS, FEHLER) and names the home page (SEE ALSO, SIEHE AUCH).
for page in man6/kolu.6.gz:BUGS:SEE de/man6/kolu.6.gz:FEHLER:SIEHE; do
  IFS=: read -r page bugs_section see_section <<<"$page"
  man=$(zcat "$usr/share/man/$page")
  grep -q "^\.TH KOLU 6 $date \"KOLU $version\"" <<<"$man" || fail "$page is not of $version, $date"
  sed -n "/^\.SH $bugs_section/,/^\.SH/p" <<<"$man" | grep -qxF ".UR $bugs" || fail "$page: no $bugs in $bugs_section"
  sed -n "/^\.SH $see_section/,/^\.SH/p" <<<"$man" | grep -qxF ".UR $homepage" || fail "$page: no $homepage in $see_section"
done
copyright=$usr/share/doc/kolu/copyright
grep -qxF "Source: $homepage" "$copyright" || fail "the copyright's Source is not $homepage"
grep -qx 'Upstream-Contact: .* <.*@.*>' "$copyright" || fail "the copyright has no Upstream-Contact"

# An address that would need escaping in the control file, the metainfo or a manual page is refused.
for bad in "ftp://example.org/" "https://example.org/a b" 'https://example.org/"x"'; do
  out=$("$cmake" -S "$source" -B "$tmp/refused" -DKOLU_BUGS_URL="$bad" 2>&1) && fail "configured with KOLU_BUGS_URL=$bad"
  grep -qF "KOLU_BUGS_URL must be an http or https address" <<<"$out" || fail "KOLU_BUGS_URL=$bad: $out"
  rm -rf "$tmp/refused"
done

echo "installed tree is complete and valid"
