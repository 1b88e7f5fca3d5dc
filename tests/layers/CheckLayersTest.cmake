# cmake -DCHECK=.../CheckLayers.cmake -DWORK=dir -P CheckLayersTest.cmake
# The layer check on small planted trees: a downward include passes, an upward one, one
# from a host into another host and a folder of no layer fail, each named with its file.
function(plant name)
  file(REMOVE_RECURSE "${WORK}/${name}")
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 included)
    file(WRITE "${WORK}/${name}/src/${file}" "#pragma once\n#include \"${included}\"\n")
  endforeach()
endfunction()

function(expect name outcome text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/${name} -P ${CHECK}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REPLACE "\n" " " errors "${errors}")
  string(REGEX REPLACE " +" " " errors "${errors}")
  if(outcome STREQUAL "pass" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the check refused a tree that follows the layers: ${errors}")
  endif()
  if(outcome STREQUAL "fail")
    if(status EQUAL 0)
      message(FATAL_ERROR "${name}: the check let an include against the layers through")
    endif()
    if(NOT errors MATCHES "${text}")
      message(FATAL_ERROR "${name}: the message does not say \"${text}\": ${errors}")
    endif()
  endif()
endfunction()

plant(downward "simulation/Driver.h=inputs/Reader.h" "inputs/Reader.h=engine/State.h"
               "cli/main.cpp=simulation/Driver.h" "engine/State.h=engine/Constants.h"
               "support/Options.h=simulation/Driver.h" "results/Table.h=support/Options.h"
               "merge/main.cpp=results/Table.h" "ui/main.cpp=support/Options.h"
               "cli/Runner.h=cli/main.cpp")
expect(downward pass "")
plant(upward "engine/State.h=simulation/Driver.h" "simulation/Driver.h=engine/State.h")
expect(upward fail "src/engine/State.h: #include \"simulation/Driver.h\": engine must not include simulation")
plant(potentials_reading "potentials/Force.h=inputs/ModelFile.h")
expect(potentials_reading fail "potentials must not include inputs")
plant(host_to_host "merge/main.cpp=cli/OptionValues.h" "cli/OptionValues.h=engine/State.h")
expect(host_to_host fail "src/merge/main.cpp: #include \"cli/OptionValues.h\": merge must not include cli, another host")
plant(support_reaching_up "support/Guard.h=cli/main.cpp")
expect(support_reaching_up fail "support must not include cli, a higher layer")
plant(results_reaching_a_host "results/Table.h=convert/Elements.h")
expect(results_reaching_a_host fail "results must not include convert, a higher layer")
plant(stray "extras/Thing.h=engine/State.h")
expect(stray fail "src/extras: a folder of no layer")
