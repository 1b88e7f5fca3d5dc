# Run at every build (cmake -P): writes OUTPUT with the source tree's `git describe`,
# touching it only when the description changed, so that only one file recompiles.
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --tags
                OUTPUT_VARIABLE build OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR build STREQUAL "")
  set(build "unknown")
endif()
set(text "// Written by cmake/WriteBuildId.cmake at build time.\n#include \"engine/BuildId.h\"\n\nnamespace zanth {\nconst char* BuildId() { return \"${build}\"; }\n}  // namespace zanth\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
