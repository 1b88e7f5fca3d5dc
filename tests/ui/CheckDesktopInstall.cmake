# Installs the build into a scratch prefix and checks what a desktop menu needs:
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch> [-DVALIDATE=desktop-file-validate] -P this
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/zanth share/applications/zanth.desktop
             share/icons/hicolor/48x48/apps/zanth.png share/icons/hicolor/256x256/apps/zanth.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/zanth.desktop entry)
foreach(line "Name=Zanth 2.0" "Icon=zanth" "Type=Application" "Exec=${PREFIX}/bin/zanth")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/zanth.desktop
                  RESULT_VARIABLE valid ERROR_VARIABLE complaints OUTPUT_VARIABLE complaints)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${complaints}")
  endif()
endif()
