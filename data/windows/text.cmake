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
