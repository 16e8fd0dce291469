# Run by CPack after it made the package: packs it again with dpkg-deb as Debian's own packages are, both
# members with xz, and so that every build of the same source gives the same bytes. CPack takes the
# modes of the folders from the umask, the times from the clock and compresses the control member
# with gzip. Here every folder is 0755, every file 0755 when its owner may run it and 0644 otherwise,
# owned by root, and every time is SOURCE_DATE_EPOCH, or without it the release's moment in the
# changelog, as dpkg-buildpackage would set it.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not \"${epoch}\"")
  endif()
else()
  set(epoch ${CPACK_KOLU_RELEASE_EPOCH})
endif()

function(kolu_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${out}")
  endif()
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  kolu_run(${CPACK_KOLU_DPKG_DEB} --raw-extract "${deb}" "${tree}")
  kolu_run(find "${tree}" -type d -exec chmod 0755 {} +)
  kolu_run(find "${tree}" -type f -perm -u+x -exec chmod 0755 {} +)
  kolu_run(find "${tree}" -type f ! -perm -u+x -exec chmod 0644 {} +)
  kolu_run(find "${tree}" -exec touch -h -d @${epoch} {} +)
  kolu_run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
           ${CPACK_KOLU_DPKG_DEB} --root-owner-group -Zxz --build "${tree}" "${deb}.new")
  file(RENAME "${deb}.new" "${deb}")
  file(REMOVE_RECURSE "${tree}")
endforeach()
