# The installer, made with makensis from kolu.nsi. Its bytes follow from its inputs alone: kolu.nsi keeps
# no file's time, and makensis writes the header time of its own stub.
# cmake -DEXE=kolu.exe [-DSTRIP=strip] -DICON=kolu.ico -DLICENSE=LICENSE -DVERSION=2.6.0.0
#       -DRELEASE_DATE=YYYY-MM-DD -DPUBLISHER=... -DHOMEPAGE=... -DMAKENSIS=makensis -DWORK=folder
#       -DOUTPUT=kolu-VERSION-setup.exe -P installer.cmake
foreach(name EXE ICON LICENSE VERSION RELEASE_DATE PUBLISHER HOMEPAGE MAKENSIS WORK OUTPUT)
  if("${${name}}" STREQUAL "")
    message(FATAL_ERROR "installer.cmake needs -D${name}=...")
  endif()
endforeach()
# The version record of Windows has four numbers.
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION must read N.N.N.N, not \"${VERSION}\"")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/files.cmake)
kolu_windows_epoch(${RELEASE_DATE} epoch)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
kolu_windows_program("${EXE}" "${STRIP}" ${epoch} "${WORK}/kolu.exe")
# The licence page shows the text as it is: with Windows' line ends.
kolu_windows_text("${LICENSE}" "${WORK}/LICENSE.txt")
file(REMOVE "${OUTPUT}")
execute_process(COMMAND ${MAKENSIS} -V2 -NOCD -INPUTCHARSET UTF8 "-DVERSION=${VERSION}" "-DPUBLISHER=${PUBLISHER}"
                        "-DHOMEPAGE=${HOMEPAGE}" "-DEXE=${WORK}/kolu.exe" "-DICON=${ICON}" "-DLICENSE=${WORK}/LICENSE.txt"
                        "-DOUTFILE=${OUTPUT}.new" "${CMAKE_CURRENT_LIST_DIR}/kolu.nsi"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT EXISTS "${OUTPUT}.new")
  message(FATAL_ERROR "makensis: ${status}\n${out}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
