# Writes the AppStream metainfo from its template. Software centres take screenshots only from the
# web, so they are listed only when SCREENSHOT_URL (the folder where docs/*.png are published) is set.
# Included by data/CMakeLists.txt; as a script: cmake -DTEMPLATE= -DOUTPUT= -DSCREENSHOT_URL= -DSCREENSHOTS= -P
function(kolu_write_metainfo template output url shots)
  set(KOLU_SCREENSHOTS "")
  if(url)
    string(REGEX REPLACE "/+$" "" url "${url}")
    set(type " type=\"default\"")
    set(block "  <screenshots>\n")
    foreach(shot IN LISTS shots)
      string(APPEND block "    <screenshot${type}>\n      <image>${url}/${shot}</image>\n    </screenshot>\n")
      set(type "")
    endforeach()
    string(APPEND block "  </screenshots>\n")
    if(shots)
      set(KOLU_SCREENSHOTS "${block}")
    endif()
  endif()
  configure_file("${template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kolu_write_metainfo("${TEMPLATE}" "${OUTPUT}" "${SCREENSHOT_URL}" "${SCREENSHOTS}")
endif()
