# The day of the release as a changelog writes it, "Fri, 25 Dec 2026 12:00:00 +0000"; the weekday by
# Sakamoto's rule. Included by data/CMakeLists.txt; as a script it prints the day of -DKOLU_RELEASE_DATE=...
# and, on a line of its own, its moment in seconds (kolu_release_epoch below).

# y, m and d of "YYYY-MM-DD" as numbers, day_of_month as written.
macro(kolu_parse_date iso)
  if(NOT "${iso}" MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "KOLU_RELEASE_DATE must read YYYY-MM-DD, not \"${iso}\"")
  endif()
  set(y ${CMAKE_MATCH_1})
  set(day_of_month ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" m "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" d "${day_of_month}")
endmacro()

function(kolu_changelog_date iso out)
  kolu_parse_date("${iso}")
  set(shift 0 3 2 5 0 3 5 1 4 6 2 4)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(days Sun Mon Tue Wed Thu Fri Sat)
  math(EXPR i "${m} - 1")
  list(GET shift ${i} t)
  list(GET months ${i} month)
  set(yy ${y})
  if(m LESS 3)
    math(EXPR yy "${y} - 1")
  endif()
  math(EXPR w "(${yy} + ${yy} / 4 - ${yy} / 100 + ${yy} / 400 + ${t} + ${d}) % 7")
  list(GET days ${w} weekday)
  set(${out} "${weekday}, ${day_of_month} ${month} ${y} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# The same moment in seconds since 1970: the time of every file in the package when SOURCE_DATE_EPOCH
# does not say another, as dpkg-buildpackage takes it from the changelog. Days from the civil date by
# Hinnant's rule (years of 400 from 1 March 2000).
function(kolu_release_epoch iso out)
  kolu_parse_date("${iso}")
  if(m LESS 3)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
  else()
    math(EXPR m "${m} - 3")
  endif()
  math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468")
  math(EXPR seconds "${days} * 86400 + 43200")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kolu_changelog_date("${KOLU_RELEASE_DATE}" date)
  kolu_release_epoch("${KOLU_RELEASE_DATE}" epoch)
  message("${date}\n${epoch}")
endif()
