# CMake toolchain for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::mutex), linking
# one kolu.exe without DLLs: libgcc, libstdc++, winpthread and the libraries of
# tools/windows/cross_libraries.sh all statically.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw64.cmake \
#         -DCMAKE_PREFIX_PATH="$(tools/windows/cross_libraries.sh)"
# pkg-config then sees the prefix's .pc files and no others, with --static, so that
# pkg_check_modules(... sdl2 freetype2 cairo) gives the Windows system libraries too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOLU_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KOLU_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOLU_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KOLU_MINGW}-windres)
set(CMAKE_AR ${KOLU_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KOLU_MINGW}-ranlib CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE FILEPATH "")

# The libraries are built with the stack protector (and cairo with _FORTIFY_SOURCE): the flag makes
# gcc link libssp. mingw's ld has no -z relro/now; these are its hardening switches.
set(CMAKE_C_FLAGS_INIT "-fstack-protector-strong")
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong")
set(KOLU_MINGW_LINK "-static -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KOLU_MINGW_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KOLU_MINGW_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KOLU_MINGW_LINK}")

set(CMAKE_FIND_ROOT_PATH /usr/${KOLU_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Only the cross prefixes' .pc files: the build machine's would hand Linux libraries to the linker.
set(KOLU_PC_DIRS "")
foreach(dir IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND KOLU_PC_DIRS "${dir}/lib/pkgconfig" "${dir}/share/pkgconfig")
endforeach()
string(REPLACE ";" ":" KOLU_PC_DIRS "${KOLU_PC_DIRS}")
set(ENV{PKG_CONFIG_LIBDIR} "${KOLU_PC_DIRS}")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")
