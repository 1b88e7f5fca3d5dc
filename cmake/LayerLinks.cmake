# zanth_check_layer_links(LIBRARY...): for each static library of a layer, a program that
# takes every object of it (the whole archive) and links only what the library links.
# A program of the hosts pulls in only the objects it calls, so a call from a lower layer
# into a higher one links there whenever the higher object is already in; here it is an
# undefined reference, and the build stops at it.
function(zanth_check_layer_links)
  set(main ${CMAKE_CURRENT_BINARY_DIR}/layer_links_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  foreach(library ${ARGN})
    add_executable(${library}_links ${main})
    target_link_libraries(${library}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()
