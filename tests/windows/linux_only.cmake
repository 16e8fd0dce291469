# Tests of what only Linux has, left out of the Windows suite; each is listed by ctest as not run, with
# the reason in its name, so that none goes missing unseen.
set(KOLU_LINUX_ONLY_TESTS
    # file name: why
    "platform/inifiles_test.cpp: POSIX modes, owners, links, locks and forked writers"
    "game/close_at_every_wait_test.cpp: forks the process at each wait"
    "platform/font_files_test.cpp: fontconfig's matches kept between runs"
)
foreach(entry IN LISTS KOLU_LINUX_ONLY_TESTS)
  string(REGEX REPLACE ":.*" "" file "${entry}")
  string(REGEX REPLACE "^[^:]*: *" "" why "${entry}")
  list(REMOVE_ITEM TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "${file}")
  add_test(NAME linux_only.${name} COMMAND ${CMAKE_COMMAND} -E echo "${why}")
  set_tests_properties(linux_only.${name} PROPERTIES DISABLED TRUE LABELS "linux-only;${why}")
endforeach()
