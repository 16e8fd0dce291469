# The portable zip: one folder KOLU with the program, the licence and a read-me in German and English,
# the same bytes from every build of the same program. Every entry has the time SOURCE_DATE_EPOCH, or
# without it the release's moment in the changelog (as the Debian package); fixed modes; sorted; no
# extra fields, so neither the builder's user nor the clock reaches the zip.
# cmake -DEXE=kolu.exe [-DSTRIP=strip] -DLICENSE=LICENSE -DVERSION=2.6.0.0 -DRELEASE_DATE=YYYY-MM-DD
#       -DPUBLISHER=... -DHOMEPAGE=... -DZIP=zip -DWORK=folder -DOUTPUT=kolu-VERSION-windows-x64.zip
#       -P portable.cmake
foreach(name EXE LICENSE VERSION RELEASE_DATE PUBLISHER HOMEPAGE ZIP WORK OUTPUT)
  if("${${name}}" STREQUAL "")
    message(FATAL_ERROR "portable.cmake needs -D${name}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/files.cmake)
kolu_windows_epoch(${RELEASE_DATE} epoch)

function(kolu_run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${out}")
  endif()
endfunction()

set(folder "${WORK}/KOLU")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${folder}")
kolu_windows_program("${EXE}" "${STRIP}" ${epoch} "${folder}/kolu.exe")
kolu_windows_text("${LICENSE}" "${folder}/LICENSE.txt")
kolu_windows_text("${CMAKE_CURRENT_LIST_DIR}/README.txt.in" "${folder}/README.txt")
kolu_windows_text("${CMAKE_CURRENT_LIST_DIR}/LIESMICH.txt.in" "${folder}/LIESMICH.txt")

file(GLOB entries RELATIVE "${WORK}" "${folder}/*")
list(SORT entries)
file(CHMOD_RECURSE "${folder}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                           WORLD_EXECUTE)
file(CHMOD "${folder}/kolu.exe" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
kolu_run(touch -h -d @${epoch} KOLU ${entries})
# zip writes local time: in UTC the entries' times are the epoch's. It adds to a zip that is there.
file(REMOVE "${OUTPUT}")
kolu_run(${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -9 -q "${OUTPUT}.new" KOLU ${entries})
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
