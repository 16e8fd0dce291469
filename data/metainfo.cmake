# Writes the AppStream metainfo from its template. Included by data/CMakeLists.txt, whose variables it
# reads; as a script, each of them is given with -D:
#   cmake -DTEMPLATE= -DOUTPUT= -DKOLU_VERSION= -DKOLU_RELEASE_DATE= -DKOLU_CHANGELOG= -DKOLU_HOMEPAGE_URL=
#         -DKOLU_BUGS_URL= -DKOLU_APPSTREAM_VERSION= -DKOLU_SCREENSHOT_URL= -DKOLU_SCREENSHOT_DIR=
#         -DKOLU_SCREENSHOTS= -P metainfo.cmake
# KOLU_CHANGELOG is the Debian changelog whose newest entry becomes the release's description.
# KOLU_APPSTREAM_VERSION is that of the validator of the system the package is made for: AppStream 1.0
# names the developer in an element of its own and calls the older <developer_name> deprecated, which
# the validators before it do not know. Unknown (empty), the current form is written.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# What the pictures of docs/ show, as the README calls them: file|English|German. A picture NAME-2x.png
# beside NAME.png is the same view drawn at twice the size, the first one's image for scale 2.
set(KOLU_SCREENSHOT_CAPTIONS
    "screenshot.png|The table between games|Der Tisch zwischen den Spielen"
    "game.png|A bonus flashing|Ein Bonus blinkt auf"
    "won.png|Won|Gewonnen"
    "lost.png|Lost|Verloren"
    "draw.png|Draw|Gleichstand")

function(kolu_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Width and height of a PNG, from its IHDR chunk.
function(kolu_png_size file out)
  file(READ "${file}" ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${ihdr}" 0 8 w)
  string(SUBSTRING "${ihdr}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "width=\"${w}\" height=\"${h}\"" PARENT_SCOPE)
endfunction()

# The items of the changelog's newest entry as a list for the release: continuation lines joined to
# their item, group headers ("  [ Name ]") and blank lines left out.
function(kolu_release_description changelog out)
  file(READ "${changelog}" text)
  if(NOT text MATCHES "^[^\n]*\n(.*)\n -- ")
    message(FATAL_ERROR "${changelog} has no entry")
  endif()
  string(REGEX REPLACE "\n -- .*" "" entry "\n${CMAKE_MATCH_1}")
  kolu_xml_escape("${entry}" entry)
  string(REGEX REPLACE "\n    +" " " entry "${entry}")
  string(REGEX REPLACE "\n  \\* ([^\n]*)" "\n          <li>\\1</li>" entry "${entry}")
  string(REGEX REPLACE "\n  [^ <][^\n]*" "" entry "${entry}")
  string(REGEX REPLACE "\n[ \t]*(\n|$)" "\\1" entry "${entry}")
  if(NOT entry MATCHES "<li>")
    message(FATAL_ERROR "the newest entry of ${changelog} has no item")
  endif()
  set(${out} "\n      <description>\n        <ul>${entry}\n        </ul>\n      </description>\n    " PARENT_SCOPE)
endfunction()

function(kolu_write_metainfo template output)
  if(KOLU_APPSTREAM_VERSION AND KOLU_APPSTREAM_VERSION VERSION_LESS 1.0)
    set(KOLU_DEVELOPER "<developer_name>ZEK-Software</developer_name>")
  else()
    set(KOLU_DEVELOPER "<developer id=\"de.zeksoftware\">\n    <name>ZEK-Software</name>\n  </developer>")
  endif()
  kolu_xml_escape("${KOLU_HOMEPAGE_URL}" KOLU_HOMEPAGE_XML)
  kolu_xml_escape("${KOLU_BUGS_URL}" KOLU_BUGS_XML)
  kolu_release_description("${KOLU_CHANGELOG}" KOLU_RELEASE_DESCRIPTION)

  # Software centres take screenshots only from the web, so they are listed only with a web folder.
  set(KOLU_SCREENSHOTS_XML "")
  set(url "${KOLU_SCREENSHOT_URL}")
  string(REGEX REPLACE "/+$" "" url "${url}")
  kolu_xml_escape("${url}" url)
  set(type " type=\"default\"")
  foreach(shot IN LISTS KOLU_SCREENSHOTS)
    # NAME-2x.png goes with NAME.png when both are there.
    string(REGEX REPLACE "-2x\\.png$" ".png" single "${shot}")
    if(NOT url OR (NOT single STREQUAL shot AND single IN_LIST KOLU_SCREENSHOTS))
      continue()
    endif()
    string(APPEND KOLU_SCREENSHOTS_XML "    <screenshot${type}>\n")
    set(type "")
    foreach(entry IN LISTS KOLU_SCREENSHOT_CAPTIONS)
      if(entry MATCHES "^${shot}\\|([^|]*)\\|([^|]*)$")
        string(APPEND KOLU_SCREENSHOTS_XML "      <caption>${CMAKE_MATCH_1}</caption>\n"
               "      <caption xml:lang=\"de\">${CMAKE_MATCH_2}</caption>\n")
      endif()
    endforeach()
    kolu_png_size("${KOLU_SCREENSHOT_DIR}/${shot}" size)
    string(APPEND KOLU_SCREENSHOTS_XML "      <image type=\"source\" ${size}>${url}/${shot}</image>\n")
    string(REGEX REPLACE "\\.png$" "-2x.png" double "${shot}")
    if(double IN_LIST KOLU_SCREENSHOTS)
      kolu_png_size("${KOLU_SCREENSHOT_DIR}/${double}" size)
      string(APPEND KOLU_SCREENSHOTS_XML
             "      <image type=\"thumbnail\" ${size} scale=\"2\">${url}/${double}</image>\n")
    endif()
    string(APPEND KOLU_SCREENSHOTS_XML "    </screenshot>\n")
  endforeach()
  if(KOLU_SCREENSHOTS_XML)
    set(KOLU_SCREENSHOTS_XML "  <screenshots>\n${KOLU_SCREENSHOTS_XML}  </screenshots>\n")
  endif()
  configure_file("${template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kolu_write_metainfo("${TEMPLATE}" "${OUTPUT}")
endif()
