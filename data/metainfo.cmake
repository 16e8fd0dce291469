# Writes the AppStream metainfo from its template. Software centres take screenshots only from the
# web, so they are listed only when SCREENSHOT_URL (the folder where docs/*.png are published) is set.
# The release is KOLU_VERSION of KOLU_RELEASE_DATE. Included by data/CMakeLists.txt; as a script:
# cmake -DTEMPLATE= -DOUTPUT= -DSCREENSHOT_URL= -DSCREENSHOTS= -DKOLU_VERSION= -DKOLU_RELEASE_DATE= -P

# What the pictures of docs/ show, as the README calls them: file|English|German.
set(KOLU_SCREENSHOT_CAPTIONS
    "screenshot.png|The table between games|Der Tisch zwischen den Spielen"
    "screenshot-2x.png|The table between games on a high-density screen|Der Tisch zwischen den Spielen auf einem Bildschirm hoher Dichte"
    "game.png|A bonus flashing|Ein Bonus blinkt auf"
    "won.png|Won|Gewonnen"
    "lost.png|Lost|Verloren"
    "draw.png|Draw|Gleichstand")

function(kolu_write_metainfo template output url shots)
  set(KOLU_SCREENSHOTS "")
  if(url)
    string(REGEX REPLACE "/+$" "" url "${url}")
    set(type " type=\"default\"")
    set(block "  <screenshots>\n")
    foreach(shot IN LISTS shots)
      string(APPEND block "    <screenshot${type}>\n")
      foreach(entry IN LISTS KOLU_SCREENSHOT_CAPTIONS)
        if(entry MATCHES "^${shot}\\|([^|]*)\\|([^|]*)$")
          string(APPEND block "      <caption>${CMAKE_MATCH_1}</caption>\n"
                 "      <caption xml:lang=\"de\">${CMAKE_MATCH_2}</caption>\n")
        endif()
      endforeach()
      string(APPEND block "      <image>${url}/${shot}</image>\n    </screenshot>\n")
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
