# The Windows executable's resources: the version record the version line reads (VERSIONINFO), the icon,
# the manifest, and the fonts of the pictures, which a Windows machine does not have.
enable_language(RC)
set(KOLU_FILE_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
string(REPLACE "." "," KOLU_PRODUCT_VERSION_COMMAS "${KOLU_PRODUCT_VERSION}")
string(REGEX REPLACE " <.*" "" KOLU_PUBLISHER "${KOLU_MAINTAINER}")
string(SUBSTRING "${KOLU_RELEASE_DATE}" 0 4 KOLU_YEAR)

# The same faces the pictures are drawn with on Linux (Debian's fonts-liberation2), so that they come out
# pixel for pixel the same; Liberation Sans also stands in for Arial where a system has none (Wine).
set(KOLU_FONT_DIR "/usr/share/fonts/truetype/liberation2" CACHE PATH "Where the Liberation fonts are")
foreach(face LiberationSans-Regular LiberationSans-Bold LiberationSans-Italic LiberationSans-BoldItalic
             LiberationSerif-Bold)
  if(NOT EXISTS "${KOLU_FONT_DIR}/${face}.ttf")
    message(FATAL_ERROR "${KOLU_FONT_DIR}/${face}.ttf is missing (Debian: fonts-liberation2)")
  endif()
endforeach()

set(KOLU_ICO ${CMAKE_BINARY_DIR}/kolu.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kolu.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kolu.rc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kolu.manifest ${CMAKE_CURRENT_BINARY_DIR}/kolu.manifest COPYONLY)
# The icon from the same drawing as the Linux icons, drawn by the program's own code under the emulator.
add_custom_command(OUTPUT ${KOLU_ICO}
                   COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pictures> --ico ${KOLU_ICO}
                   DEPENDS pictures
                   COMMENT "Drawing the Windows icon")
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kolu.rc PROPERTIES OBJECT_DEPENDS
                            "${KOLU_ICO};${CMAKE_CURRENT_BINARY_DIR}/kolu.manifest")
add_library(kolu_version_record OBJECT ${CMAKE_CURRENT_BINARY_DIR}/kolu.rc)
