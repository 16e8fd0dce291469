# What both packages take from the build, made the same way for each.

# The moment of every file: SOURCE_DATE_EPOCH, or without it the release's moment in the changelog, as
# for the Debian package.
function(kolu_windows_epoch release_date out)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not \"${epoch}\"")
    endif()
  else()
    include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../release.cmake)
    kolu_release_epoch(${release_date} epoch)
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# The program without its symbols and debugging sections, as the Debian package strips it. strip writes
# the time of its run into the header unless SOURCE_DATE_EPOCH gives another: the epoch, which also
# replaces the linker's time. Without a strip tool the program is taken as it is.
function(kolu_windows_program exe strip epoch out)
  if(strip STREQUAL "")
    file(COPY_FILE "${exe}" "${out}")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${strip} -o "${out}" "${exe}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${strip} ${exe}: ${status}\n${err}")
  endif()
endfunction()

# A text for Windows: CRLF line ends; in a template (*.in) @VERSION@, @PUBLISHER@ and @HOMEPAGE@ filled
# in; a UTF-8 text that is not plain ASCII begins with the byte order mark, by which Notepad of every
# Windows reads it right.
function(kolu_windows_text in out)
  file(READ "${in}" text)
  if(in MATCHES "\\.in$")
    string(CONFIGURE "${text}" text @ONLY)
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(NOT text MATCHES "^[\t\r\n -~]*$")
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
  endif()
  file(WRITE "${out}" "${text}")
endfunction()
