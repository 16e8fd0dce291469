#!/usr/bin/env bash
# The same portable zip and installer, byte for byte, from a second build of the same source: copied to
# another folder, configured alike, built later, under the other umask (022 or 002), and with
# SOURCE_DATE_EPOCH set to the release's moment where the first had none (or none where the first had
# that one). A zip made with another SOURCE_DATE_EPOCH carries that time.
# Usage: package_reproducible_test.sh CMAKE BUILD_DIR SOURCE_DIR RELEASE_DATE EXE ZIP SETUP
set -euo pipefail
cmake=$1 build=$2 source=$3 date=$4 exe=$5 zip=$6 setup=$7

# shellcheck source=SCRIPTDIR/../install/common.sh
. "$source/tests/install/common.sh"
require unzip

# packages BUILD_DIR OUT_DIR: the zip and the installer made there now (with the program, where it is
# not built yet), kept in OUT_DIR.
packages() {
  rm -f "$1/$(basename "$zip")" "$1/$(basename "$setup")"
  "$cmake" --build "$1" -j"$jobs" --target windows_zip windows_installer >"$2.log" 2>&1 ||
    fail "building in $1: $(tail -40 "$2.log")"
  mkdir -p "$2"
  cp "$1/$(basename "$zip")" "$1/$(basename "$setup")" "$2/"
}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
packages "$build" "$tmp/first"

# The second build: the source's files, and the first build's settings, the cross compiler's among them.
copy=$tmp/another/place/kolu
copy_source "$source" "$copy"
while IFS= read -r line; do
  name=${line%%:*} rest=${line#*:}
  type=${rest%%=*} value=${rest#*=}
  # A file of the source (a toolchain file) is taken from the copy; one of the first build (the cross
  # libraries) stays.
  [[ $value == "$source"/* && $value != "$build"/* ]] && value=$copy/${value#"$source"/}
  case "$name:$type" in
    KOLU_TESTS:* | KOLU_BENCH:* | KOLU_FUZZ:* | KOLU_ZIP:* | KOLU_MAKENSIS:* | KOLU_*:INTERNAL) ;;
    KOLU_*:* | CMAKE_BUILD_TYPE:* | CMAKE_TOOLCHAIN_FILE:* | CMAKE_PREFIX_PATH:* | CMAKE_FIND_ROOT_PATH:* | \
      CMAKE_C_COMPILER:* | CMAKE_CXX_COMPILER:* | CMAKE_RC_COMPILER:* | CMAKE_C_FLAGS:* | CMAKE_CXX_FLAGS:* | \
      CMAKE_EXE_LINKER_FLAGS:* | PKG_CONFIG_EXECUTABLE:*)
      [ "$type" != UNINITIALIZED ] || type=STRING # given with -D and no type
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
(
  umask $other_umask
  if [ -n "$epoch" ]; then export SOURCE_DATE_EPOCH=$epoch; else unset SOURCE_DATE_EPOCH; fi
  "$cmake" -S "$copy" -B "$copy/build" -C "$tmp/settings.cmake" -DKOLU_TESTS=OFF -DKOLU_BENCH=OFF \
    >"$tmp/configure.log" 2>&1 || fail "configuring the copy: $(tail -40 "$tmp/configure.log")"
  packages "$copy/build" "$tmp/second"
)
how="umask $(umask) and $other_umask, SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH:-unset} and ${epoch:-unset}"

differ=""
for f in "$(basename "$zip")" "$(basename "$setup")"; do
  cmp -s "$tmp/first/$f" "$tmp/second/$f" || differ+=" $f"
done
if [ -n "$differ" ]; then
  cmp -s "$exe" "$copy/build/${exe#"$build"/}" ||
    fail "two builds give different$differ: $(basename "$exe") itself differs ($how)"
  diff <(unzip -Zv "$tmp/first/$(basename "$zip")") <(unzip -Zv "$tmp/second/$(basename "$zip")") || true
  fail "two builds of the same program give different$differ ($how)"
fi

# SOURCE_DATE_EPOCH, where it is set, is the time of every entry of the zip.
(
  export SOURCE_DATE_EPOCH=1700000000
  packages "$copy/build" "$tmp/third"
)
times=$(unzip -ZT "$tmp/third/$(basename "$zip")" | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
[ "$times" = 20231114.221320 ] || fail "with SOURCE_DATE_EPOCH=1700000000 the zip's times are: $times"

echo "two builds gave the same $(basename "$zip") ($(stat -c %s "$zip") bytes) and $(basename "$setup")" \
  "($(stat -c %s "$setup") bytes) ($how)"
