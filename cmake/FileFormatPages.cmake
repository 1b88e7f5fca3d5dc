# The file-format man pages of section 5 (zanth-files(5) and one page per file kind that
# opens it), made at every build from the help topics of src/ui/help, so that the page
# and the desktop program's help say the same; installed beside the programs' pages.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZANTH_FORMAT_PAGES ${CMAKE_BINARY_DIR}/man)
file(GLOB zanth_help_topics CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/ui/help/*.html)
add_custom_command(
  OUTPUT ${ZANTH_FORMAT_PAGES}/man5/zanth-files.5
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/file-format-pages.py
          ${PROJECT_SOURCE_DIR}/src/ui/help ${ZANTH_FORMAT_PAGES} ${PROJECT_VERSION}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/file-format-pages.py ${zanth_help_topics}
  COMMENT "Writing the file-format man pages from the help topics" VERBATIM)
add_custom_target(zanth_format_pages ALL DEPENDS ${ZANTH_FORMAT_PAGES}/man5/zanth-files.5)
install(DIRECTORY ${ZANTH_FORMAT_PAGES}/man5/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man5
        FILES_MATCHING PATTERN "*.5")
