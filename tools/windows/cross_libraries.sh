#!/usr/bin/env bash
# shellcheck disable=SC2317,SC1091 # the steps are called through step(); os-release is the system's
# Cross-builds the libraries KOLU links for 64-bit Windows (zlib, libpng, FreeType, pixman, cairo, SDL2),
# static, with Debian's MinGW-w64, from Debian's source packages of the release this machine runs (with
# Debian's patches), and prints the install prefix as the last line of its output:
#   prefix=$(tools/windows/cross_libraries.sh)
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw64.cmake -DCMAKE_PREFIX_PATH="$prefix"
# Settings (environment):
#   KOLU_WINDOWS_CACHE  where the builds are kept (default /var/cache/kolu/windows)
#   KOLU_JOBS           parallel compile jobs (default: the number of cores)
#
# A build goes to $KOLU_WINDOWS_CACHE/<codename>-<hash of this script and the toolchain file>: prefix/
# (the libraries), logs/ (one full log per library) and work/ (sources and build trees, removed once
# done). It counts only with its marker file, written last; one without it (a run ended while making
# it) is made anew. Two runs take turns (a lock). The progress goes to stderr, one line per library.
#
# What is in the libraries:
#   FreeType  as Debian configures it (without bzip2 and harfbuzz; zlib and libpng in), so that glyphs
#             come out as on Debian; without brotli, which only unpacks WOFF2 web fonts.
#   cairo     image surface, PNG functions, FreeType fonts (cairo-ft) without fontconfig; the win32
#             surface and GDI font backends are left as cairo builds them for Windows (on), DirectWrite
#             fonts (cairo 1.18, C++) off; no PDF/PS/SVG.
#   SDL2      Windows video (and render) without audio, joystick, haptic, HIDAPI and sensors;
#             libSDL2.a, libSDL2main.a, and sdl2.pc with the Windows system libraries (in Libs: SDL's
#             static-only build has no Libs.private).
set -euo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain=$here/mingw64.cmake
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$codename" in
  bookworm | trixie) ;;
  *) echo "$0: made for Debian 12 (bookworm) and 13 (trixie), this is '${codename:-unknown}'" >&2 ;;
esac
[ -n "$codename" ] || exit 1

say() { echo "$*" >&2; }

hash=$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-12)
parent=${KOLU_WINDOWS_CACHE:-/var/cache/kolu/windows}
root=$parent/$codename-$hash
prefix=$root/prefix
marker=$root/complete
mkdir -p "$parent"
exec 9>"$root.lock"
if ! flock -n 9; then
  say "waiting for another run building $root"
  flock 9
fi
if [ -e "$marker" ]; then
  echo "$prefix"
  exit 0
fi

# A built cache needs none of the tools: they are looked for only when there is something to build.
tools=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 meson ninja-build
  autoconf automake libtool pkg-config dpkg-dev cmake make xz-utils bzip2)
. "$here/../install_missing.sh"
install_missing "${tools[@]}"

rm -rf "$root"
logs=$root/logs
work=$root/work
mkdir -p "$prefix" "$logs" "$work/src" "$work/build"
jobs=${KOLU_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$SECONDS

# Debian's hardening, in the form mingw has: the stack protector (libssp) and ld's PE switches. The
# libraries' own file names (in their assertions) without the cache's folder, which differs from machine
# to machine: the program is the same bytes wherever its libraries were built.
cflags="-O2 -g0 -fstack-protector-strong -ffile-prefix-map=$work/=kolu-windows/"
ldflags="-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=""
unset PKG_CONFIG_SYSROOT_DIR
export PATH=$prefix/bin:$PATH

# Runs one step with its output in its log; on failure the log's tail is shown.
step() {
  local name=$1 t=$SECONDS
  shift
  # In the background, not under "if": there set -e would not stop the step at its first failure.
  ("$@") >"$logs/$name.log" 2>&1 &
  if ! wait $!; then
    say "$name: FAILED, the end of $logs/$name.log:"
    tail -n 40 "$logs/$name.log" >&2
    exit 1
  fi
  say "$name $(version "$name") ($((SECONDS - t)) s)"
}

# An apt of its own, with deb-src of this release: the system's apt configuration stays as it is.
apt_dir=$work/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
  -o "Dir::State=$apt_dir/state" -o "Dir::State::status=$apt_dir/state/status" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root" -o "Acquire::Languages=none")
packages=(zlib libpng1.6 freetype pixman cairo libsdl2)

sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/state/lists/partial" \
    "$apt_dir/cache/archives/partial"
  touch "$apt_dir/state/status" "$apt_dir/preferences"
  local mirror=http://deb.debian.org/debian key=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    echo "deb-src [signed-by=$key] $mirror $codename main"
    echo "deb-src [signed-by=$key] $mirror $codename-updates main"
    echo "deb-src [signed-by=$key] http://deb.debian.org/debian-security $codename-security main"
  } >"$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" update
  cd "$work/src"
  apt-get "${apt_opts[@]}" source --download-only "${packages[@]}"
  local p dsc
  for p in "${packages[@]}"; do
    dsc=$(ls "${p}"_*.dsc)
    dpkg-source -x "$dsc" "$p"
    sed -n 's/^Version: //p' "$dsc" >"$p/.kolu-version"
  done
}

version() {
  case "$1" in
    sources) echo "(${packages[*]} of Debian $codename)" ;;
    check) echo "(a program with all of them links)" ;;
    libpng) cat "$work/src/libpng1.6/.kolu-version" ;;
    zlib | freetype | pixman | cairo | libsdl2) cat "$work/src/$1/.kolu-version" ;;
  esac
  return 0
}

autotools_env=(CC="$cc" CXX="$cxx" AR="$host-ar" RANLIB="$host-ranlib" STRIP="$host-strip" RC="$host-windres"
  CFLAGS="$cflags" CXXFLAGS="$cflags" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib $ldflags")

zlib() {
  # zlib's own configure: Debian's tarball lacks win32/ (the resource file of the DLL), not needed here.
  cp -a "$work/src/zlib" "$work/build/zlib"
  cd "$work/build/zlib"
  env "${autotools_env[@]}" CHOST="$host" ./configure --static --prefix="$prefix"
  make -j"$jobs" libz.a
  make install
}

libpng() {
  cd "$work/src/libpng1.6"
  autoreconf -fi
  mkdir -p "$work/build/libpng" && cd "$work/build/libpng"
  "$work/src/libpng1.6/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    --disable-tests --disable-tools "${autotools_env[@]}"
  make -j"$jobs"
  make install
}

freetype() {
  mkdir -p "$work/build/freetype" && cd "$work/build/freetype"
  "$work/src/freetype/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    --with-zlib=yes --with-png=yes --without-bzip2 --without-harfbuzz --without-brotli --without-librsvg \
    "${autotools_env[@]}"
  make -j"$jobs"
  make install
}

cross_file=$work/meson-cross.txt
meson_cross() {
  list() { printf "'%s', " "$@" | sed 's/, $//'; }
  # shellcheck disable=SC2086 # the flags are split into meson's list on purpose
  cat >"$cross_file" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'
exe_wrapper = 'wine'

[properties]
pkg_config_libdir = ['$prefix/lib/pkgconfig']

[built-in options]
c_args = [$(list $cflags -I"$prefix"/include)]
cpp_args = [$(list $cflags -I"$prefix"/include)]
c_link_args = [$(list -L"$prefix"/lib $ldflags)]
cpp_link_args = [$(list -L"$prefix"/lib $ldflags)]

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
}

meson_build() {
  local name=$1
  shift
  meson setup "$work/build/$name" "$work/src/$name" --cross-file "$cross_file" --prefix="$prefix" \
    --libdir=lib --buildtype=release --default-library=static --wrap-mode=nofallback "$@"
  ninja -C "$work/build/$name" -j"$jobs"
  ninja -C "$work/build/$name" install
}

pixman() {
  meson_build pixman -Dgtk=disabled -Dlibpng=disabled -Dtests=disabled -Dopenmp=disabled
}

cairo() {
  if [ -e "$work/src/cairo/configure.ac" ]; then
    # cairo 1.16 (Debian 12): autotools, as Debian builds it (its patches touch the Makefile.am files).
    cd "$work/src/cairo"
    GTKDOCIZE=true autoreconf -fi
    mkdir -p "$work/build/cairo" && cd "$work/build/cairo"
    "$work/src/cairo/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static \
      --enable-ft --disable-fc --enable-png --enable-win32 --enable-win32-font --disable-xlib --disable-xcb \
      --disable-gl --disable-pdf --disable-ps --disable-svg --disable-script --disable-interpreter \
      --disable-trace --disable-gtk-doc --disable-silent-rules --disable-maintainer-mode "${autotools_env[@]}"
    # Debian's symbol list and cairo's .def for Windows exclude each other; both only concern a DLL.
    make -j"$jobs" -C src export_symbols=
    make -C src install export_symbols=
  else
    meson_build cairo -Dfontconfig=disabled -Dfreetype=enabled -Dpng=enabled -Dzlib=enabled \
      -Dxlib=disabled -Dxcb=disabled -Dglib=disabled -Dspectre=disabled -Dsymbol-lookup=disabled \
      -Dtests=disabled -Dgtk_doc=false -Ddwrite=disabled
    # cairo.h imports its functions from a DLL unless told otherwise, and meson's cairo.pc does not tell.
    grep -q CAIRO_WIN32_STATIC_BUILD "$prefix/lib/pkgconfig/cairo.pc" ||
      sed -i 's/^Cflags:.*/& -DCAIRO_WIN32_STATIC_BUILD/' "$prefix/lib/pkgconfig/cairo.pc"
  fi
}

libsdl2() {
  cmake -S "$work/src/libsdl2" -B "$work/build/libsdl2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DCMAKE_PREFIX_PATH="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
  cmake --build "$work/build/libsdl2" -j"$jobs"
  cmake --install "$work/build/libsdl2"
}

# A program with cairo-ft over a FreeType face and SDL must link: a missing system library or libssp
# shows here, not in KOLU's build.
check() {
  cd "$work/build"
  cat >check.c <<'EOF'
#include <SDL.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
int main(int argc, char **argv) {
  FT_Library library;
  FT_Face face;
  (void)argc;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[0], 0, &face)) return SDL_Init(SDL_INIT_VIDEO);
  cairo_font_face_t *font = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_write_to_png(surface, "check.png");
  cairo_font_face_destroy(font);
  return 0;
}
EOF
  # shellcheck disable=SC2046,SC2086 # pkg-config's flags and ours are split on purpose
  $cc -o check.exe check.c -static $(pkg-config --static --cflags --libs sdl2 cairo freetype2) $ldflags
}

step sources sources
step zlib zlib
step libpng libpng
step freetype freetype
meson_cross
step pixman pixman
step cairo cairo
step libsdl2 libsdl2
step check check
# libtool's .la files name the build's paths and are of no use to CMake or pkg-config.
rm -f "$prefix"/lib/*.la
rm -rf "$work"
touch "$marker"
say "Windows libraries of Debian $codename in $prefix ($((SECONDS - started)) s)"
echo "$prefix"
exit
}
