# cmake -DINPUT=... -DOUTPUT=... -DVERSION=... -DBUILD_ID_SOURCE=... -P WritePlotScript.cmake
# The plotting script with this build's version line, executable; rewritten only when
# it changes, like the programs' build id.
file(READ "${BUILD_ID_SOURCE}" build_id_text)
string(REGEX MATCH "return \"([^\"]*)\"" found "${build_id_text}")
set(build "${CMAKE_MATCH_1}")
if(build STREQUAL "")
  set(build "unknown")
endif()
file(READ "${INPUT}" text)
string(REPLACE "@ZANTH_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@ZANTH_BUILD@" "${build}" text "${text}")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  get_filename_component(folder "${OUTPUT}" DIRECTORY)
  file(WRITE "${folder}/zanth-plot.new" "${text}")
  file(CHMOD "${folder}/zanth-plot.new" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(RENAME "${folder}/zanth-plot.new" "${OUTPUT}")
endif()
