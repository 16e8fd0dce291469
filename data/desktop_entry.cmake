# Writes the menu entry for the program installed at PROGRAM. Run at install time, when the prefix is
# known:  cmake -DPROGRAM= -DTEMPLATE= -DOUTPUT= -P desktop_entry.cmake
# Exec is a command line: a path holding one of its reserved characters is quoted, and a percent sign
# is doubled so it is not read as a field code. Both keys then escape backslashes as every value does.
set(exec "${PROGRAM}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" KOLU_EXEC "${exec}")
string(REPLACE "\\" "\\\\" KOLU_TRY_EXEC "${PROGRAM}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
