# cmake -DLAYER_LINKS=.../LayerLinks.cmake -DPLANTED=dir -DWORK=dir -P CheckLayerLinksTest.cmake
# The link check of the layers on a planted pair of libraries: the tree without an upward
# call builds; with one, the host alone still links, and the check stops the build at the
# lower layer's undefined reference.
function(build name upward)
  file(REMOVE_RECURSE "${WORK}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PLANTED} -B ${WORK}/${name} -DUPWARD=${upward}
                          -DLAYER_LINKS=${LAYER_LINKS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the planted tree does not configure: ${output}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/${name} --target host
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the host does not link: ${output}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/${name}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(built_${name} ${status} PARENT_SCOPE)
  set(output_${name} "${output}" PARENT_SCOPE)
endfunction()

build(downward OFF)
if(NOT built_downward EQUAL 0)
  message(FATAL_ERROR "downward: the check refused libraries that follow the layers: ${output_downward}")
endif()
build(upward ON)
if(built_upward EQUAL 0)
  message(FATAL_ERROR "upward: the check let a call from the lower layer into the higher one link")
endif()
if(NOT output_upward MATCHES "lower_links" OR NOT output_upward MATCHES "undefined reference to `HigherDepth")
  message(FATAL_ERROR "upward: the build failed, but not at the lower layer's call: ${output_upward}")
endif()
