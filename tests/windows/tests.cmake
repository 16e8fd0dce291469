# The Windows build's tests beyond the suite, under Wine: the suite's prefix for the run (wine_run.sh,
# the suite's emulator), and the real window on a virtual X server, each window test with a prefix of
# its own, made for its X server.
set(WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh)
add_test(NAME wine_prefix COMMAND ${WINE_RUN} --new WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME wine_prefix_end COMMAND ${WINE_RUN} --stop WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 120)
set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine TIMEOUT 60)

# xpixel reads the X server's screen: a program of the build machine, made by its own compiler with
# its Xlib. Without them there are no window tests.
find_program(KOLU_HOST_CXX NAMES c++ g++)
find_file(KOLU_HOST_XLIB_H X11/Xlib.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KOLU_HOST_CXX OR NOT KOLU_HOST_XLIB_H)
  message(STATUS "No window tests under Wine: they need this machine's C++ compiler and Xlib (libx11-dev)")
  return()
endif()
set(xpixel ${CMAKE_CURRENT_BINARY_DIR}/xpixel)
set(host_flags -O2 -std=c++17 -Wall -Wextra -Wpedantic)
if(KOLU_WERROR)
  list(APPEND host_flags -Werror)
endif()
add_custom_command(OUTPUT ${xpixel}
  COMMAND ${KOLU_HOST_CXX} ${host_flags} -o ${xpixel} ${CMAKE_CURRENT_LIST_DIR}/../window/xpixel.cpp -lX11
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../window/xpixel.cpp VERBATIM)
add_custom_target(xpixel_host ALL DEPENDS ${xpixel})

# Without a snapshot tool of the Windows build, the Linux build's draws the reference.
set(KOLU_LINUX_SNAPSHOT ${PROJECT_SOURCE_DIR}/build/tools/snapshot CACHE FILEPATH
    "The Linux build's snapshot tool, for a Windows build without its own")

# The Linux build's window tests on the Windows build: under openbox, and on the bare server for the
# place the program picks itself; the whole game; 2x by Wine's DPI on a screen that holds it and on one
# that does not.
set(window ${CMAKE_CURRENT_LIST_DIR}/../window)
set(wine_window_tests
  "window_openbox_wine|openbox|window_xvfb_test.sh|90"
  "window_bare_wine|bare|window_xvfb_test.sh|90"
  "window_intro_openbox_wine|openbox|window_intro_xvfb_test.sh|90"
  "window_game_openbox_wine|openbox|window_game_xvfb_test.sh|300")
foreach(entry IN LISTS wine_window_tests)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 desktop)
  list(GET entry 2 script)
  list(GET entry 3 timeout)
  add_test(NAME ${name} COMMAND bash ${window}/${script} $<TARGET_FILE:kolu> ${xpixel})
  set_tests_properties(${name} PROPERTIES LABELS "window;wine" TIMEOUT ${timeout} SKIP_RETURN_CODE 77
    ENVIRONMENT "KOLU_DESKTOP=${desktop}")
endforeach()
foreach(screen 1920x1600 1280x1024)
  string(REPLACE "x" ";" wh ${screen})
  add_test(NAME window_scale_openbox_wine_${screen}
           COMMAND bash ${window}/window_scale_xvfb_test.sh $<TARGET_FILE:kolu> ${xpixel} ${wh})
  set_tests_properties(window_scale_openbox_wine_${screen} PROPERTIES LABELS "window;wine" TIMEOUT 90
    SKIP_RETURN_CODE 77 ENVIRONMENT "KOLU_DESKTOP=openbox")
endforeach()
# The name with an umlaut and the frame against the snapshot tool's (the Windows build's own under Wine
# when there is one); where the settings go.
add_test(NAME window_name_openbox_wine
         COMMAND bash ${window}/window_name_xvfb_test.sh $<TARGET_FILE:kolu> ${xpixel}
                 $<IF:$<TARGET_EXISTS:snapshot>,$<TARGET_FILE:snapshot>,${KOLU_LINUX_SNAPSHOT}>)
set_tests_properties(window_name_openbox_wine PROPERTIES LABELS "window;wine" TIMEOUT 90 SKIP_RETURN_CODE 77
  ENVIRONMENT "KOLU_DESKTOP=openbox")
foreach(mode writable readonly)
  add_test(NAME window_settings_${mode}_wine
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_settings_wine_test.sh $<TARGET_FILE:kolu> ${xpixel} ${mode})
  set_tests_properties(window_settings_${mode}_wine PROPERTIES LABELS "window;wine" TIMEOUT 90 SKIP_RETURN_CODE 77
    ENVIRONMENT "KOLU_DESKTOP=openbox")
endforeach()
