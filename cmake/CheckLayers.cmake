# cmake -DSOURCE_DIR=... -P CheckLayers.cmake
cmake_policy(VERSION 3.25)
# The folders of src/ are layers, each including only its own and lower ones:
#   engine (the base) <- potentials <- inputs <- simulation <- support <- results <- the hosts
# support holds what several programs share, results the tables they write and read;
# the hosts (the windows, zanth-run and the other programs) include none of one another.
# An include that runs upward or across the hosts fails the build with the file, the line
# and both folders.
set(layer_engine 0)
set(layer_potentials 1)
set(layer_inputs 2)
set(layer_simulation 3)
set(layer_support 4)
set(layer_results 5)
set(hosts cli convert histograms impacts lattice merge plot ui)
foreach(host ${hosts})
  set(layer_${host} 6)
endforeach()

file(GLOB folders RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
set(problems "")
foreach(folder ${folders})
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/src/${folder}")
    continue()
  endif()
  if(NOT DEFINED layer_${folder})
    string(APPEND problems "src/${folder}: a folder of no layer (add it to cmake/CheckLayers.cmake)\n")
    continue()
  endif()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([A-Za-z0-9_]+)/.*$" "\\1" included "${line}")
      if(NOT DEFINED layer_${included})
        continue()  # not one of ours (a generated or a library header)
      endif()
      if(layer_${included} GREATER layer_${folder})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        string(APPEND problems "${shown}: ${line}: ${folder} must not include ${included}, a higher layer\n")
      elseif(NOT included STREQUAL folder AND included IN_LIST hosts AND folder IN_LIST hosts)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        string(APPEND problems "${shown}: ${line}: ${folder} must not include ${included}, another host "
                               "(what both need belongs in support)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes against the order of the layers "
                      "(engine <- potentials <- inputs <- simulation <- support <- results <- hosts):\n${problems}")
endif()
