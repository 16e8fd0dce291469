#!/usr/bin/env bash
# The same package, byte for byte, from a second build of the same source: copied to another folder,
# configured alike, built later, under the other umask (022 or 002), and with SOURCE_DATE_EPOCH set to
# the release's moment where the first had none (or none where the first had that one). A package made
# with another SOURCE_DATE_EPOCH carries that time.
# Usage: reproducible_test.sh CMAKE CPACK BUILD_DIR SOURCE_DIR RELEASE_DATE
set -euo pipefail
cmake=$1 cpack=$2 build=$3 source=$4 date=$5

# shellcheck source=SCRIPTDIR/common.sh
. "$(dirname "$0")/common.sh"
require dpkg-deb ar

package() { # BUILD_DIR OUT_DIR: the one .deb that cpack makes there
  "$cpack" -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 || fail "cpack in $1: $(cat "$2.log")"
  local debs=("$2"/*.deb)
  [ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $2, found ${debs[*]}"
  echo "${debs[0]}"
}

first=$(package "$build" "$tmp/first")

# The second build: the source's files (those git knows or would take, when it is a checkout; else all
# but build folders), and the first build's settings that reach the package.
copy=$tmp/another/place/kolu
mkdir -p "$copy"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -P -t "$copy")
else
  tar -C "$source" --exclude-tag-all=CMakeCache.txt -cf - . | tar -C "$copy" -xf - # no build folder
fi
while IFS= read -r line; do
  name=${line%%:*} rest=${line#*:}
  type=${rest%%=*} value=${rest#*=}
  case "$name:$type" in
    KOLU_TESTS:* | KOLU_BENCH:* | KOLU_FUZZ:* | KOLU_*:FILEPATH | KOLU_*:INTERNAL) ;;
    KOLU_*:* | CMAKE_BUILD_TYPE:* | CMAKE_C_COMPILER:* | CMAKE_CXX_COMPILER:* | CMAKE_C_FLAGS:* | \
      CMAKE_CXX_FLAGS:* | CMAKE_EXE_LINKER_FLAGS:* | CMAKE_INSTALL_BINDIR:*)
      printf 'set(%s [==[%s]==] CACHE %s "")\n' "$name" "$value" "$type" ;;
  esac
done <"$build/CMakeCache.txt" >"$tmp/settings.cmake"

release=$("$cmake" -DKOLU_RELEASE_DATE="$date" -P "$source/data/release.cmake" 2>&1 | tail -1)
[[ $release =~ ^[0-9]+$ ]] || fail "the release's moment: $release"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$release
elif [ "$SOURCE_DATE_EPOCH" = "$release" ]; then
  epoch=""
else
  epoch=$SOURCE_DATE_EPOCH # another moment than the release's: both builds take it
fi
[ "$(umask)" = 0022 ] && other_umask=0002 || other_umask=0022
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
second=$(
  umask $other_umask
  if [ -n "$epoch" ]; then export SOURCE_DATE_EPOCH=$epoch; else unset SOURCE_DATE_EPOCH; fi
  "$cmake" -S "$copy" -B "$copy/build" -C "$tmp/settings.cmake" -DKOLU_TESTS=OFF -DKOLU_BENCH=OFF \
    >"$tmp/configure.log" 2>&1 || fail "configuring the copy: $(cat "$tmp/configure.log")"
  "$cmake" --build "$copy/build" -j"$jobs" >"$tmp/build.log" 2>&1 || fail "building the copy: $(cat "$tmp/build.log")"
  package "$copy/build" "$tmp/second"
)
how="umask $(umask) and $other_umask, SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH:-unset} and ${epoch:-unset}"

if ! cmp "$first" "$second"; then
  if command -v diffoscope >/dev/null; then
    diffoscope "$first" "$second" || true
  else
    diff <(dpkg-deb -I "$first"; dpkg-deb -c "$first"; ar tv "$first") \
      <(dpkg-deb -I "$second"; dpkg-deb -c "$second"; ar tv "$second") || true
  fi
  fail "two builds of the same source give different packages ($how)"
fi

# SOURCE_DATE_EPOCH, where it is set, is the time of every member and every file.
third=$(SOURCE_DATE_EPOCH=1700000000 package "$copy/build" "$tmp/third")
times=$( (TZ=UTC0 ar tv "$third" | awk '{print $4, $5, $6, $7}'; TZ=UTC0 dpkg-deb -c "$third" | awk '{print $4, $5}') | sort -u)
[ "$times" = $'2023-11-14 22:13\nNov 14 22:13 2023' ] || fail "with SOURCE_DATE_EPOCH=1700000000 the times are: $times"

echo "two builds gave the same $(basename "$first"), $(stat -c %s "$first") bytes ($how)"
