#!/usr/bin/env bash
# The same packages, byte for byte, from a second build of the same source: copied to another folder,
# built later, under the other umask (022 or 002) and in another time zone, against the packages
# package_build.sh made. dpkg-buildpackage takes SOURCE_DATE_EPOCH from the changelog; a package made
# with another SOURCE_DATE_EPOCH carries that time.
# Usage: reproducible_test.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
packages=$1 source=$2

# shellcheck source=SCRIPTDIR/common.sh
. "$(dirname "$0")/common.sh"
require dpkg-buildpackage dpkg-deb ar

first=("$packages"/*.deb)
[ -f "${first[0]}" ] || fail "no packages in $packages"

copy=$tmp/another/place/kolu
copy_source "$source" "$copy"
[ "$(umask)" = 0022 ] && other_umask=0002 || other_umask=0022
zone=$([ "$(date +%z)" = +1400 ] && echo HST+10 || echo LINT-14) # POSIX zones: no tzdata needed
(
  umask $other_umask
  TZ=$zone build_package "$copy"
)
how="umask $(umask) and $other_umask, time zone ${TZ:-$(date +%Z)} and $zone, in $source's copy and in $copy"

for deb in "${first[@]}"; do
  second=$tmp/another/place/$(basename "$deb")
  [ -f "$second" ] || fail "the second build made no $(basename "$deb"): $(ls "$tmp/another/place")"
  if ! cmp "$deb" "$second"; then
    if command -v diffoscope >/dev/null; then
      diffoscope "$deb" "$second" || true
    else
      diff <(dpkg-deb -I "$deb"; dpkg-deb -c "$deb"; ar tv "$deb") \
        <(dpkg-deb -I "$second"; dpkg-deb -c "$second"; ar tv "$second") || true
    fi
    fail "two builds of the same source give different $(basename "$deb") ($how)"
  fi
done

# SOURCE_DATE_EPOCH, where it is set, is the time of every member and every file: the packages made
# again from the second build's tree.
(cd "$copy" && SOURCE_DATE_EPOCH=1700000000 dpkg-buildpackage -us -uc -b -nc) >"$tmp/again.log" 2>&1 ||
  fail "dpkg-buildpackage -nc: $(tail -n 40 "$tmp/again.log")"
for deb in "${first[@]}"; do
  third=$tmp/another/place/$(basename "$deb")
  times=$( (TZ=UTC0 ar tv "$third" | awk '{print $4, $5, $6, $7}'; TZ=UTC0 dpkg-deb -c "$third" | awk '{print $4, $5}') | sort -u)
  [ "$times" = $'2023-11-14 22:13\nNov 14 22:13 2023' ] ||
    fail "with SOURCE_DATE_EPOCH=1700000000 the times in $(basename "$deb") are: $times"
done

echo "two builds gave the same $(cd "$packages" && ls -- *.deb | tr '\n' ' ')($how)"
