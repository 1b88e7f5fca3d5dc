# What `cmake --install` puts beside the programs: the campaign scripts on PATH under
# names of their own, the documentation, the examples, a man page for every program and
# bash completion. Every folder follows GNUInstallDirs and the --prefix given.
set(ZANTH_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zanth)
set(ZANTH_SCRIPT_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zanth)

install(FILES README.md ARCHITECTURE.md DESTINATION ${ZANTH_DOC_DIR})
install(DIRECTORY docs/ DESTINATION ${ZANTH_DOC_DIR} PATTERN man EXCLUDE)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zanth/examples PATTERN .gitignore EXCLUDE)
if(ZANTH_BUILD_UI)
  set(without_windows "")
else()
  set(without_windows PATTERN zanth.1 EXCLUDE)
endif()
install(DIRECTORY docs/man/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        FILES_MATCHING PATTERN "*.1" ${without_windows})

# The scripts keep their folder layout (they find each other by it); the names on PATH
# are small wrappers that also point them at the installed programs.
install(DIRECTORY tools/ DESTINATION ${ZANTH_SCRIPT_DIR} USE_SOURCE_PERMISSIONS
        FILES_MATCHING PATTERN "campaign-*.sh" PATTERN "copper-slab.sh" PATTERN "slurm/*"
        PATTERN screenshots EXCLUDE PATTERN completion EXCLUDE)
set(ZANTH_SCRIPT_NAMES
    "zanth-campaign=campaign-parallel.sh"
    "zanth-campaign-slurm=slurm/submit-campaign.sh"
    "zanth-copper-slab=copper-slab.sh")
install(CODE "
  set(bin \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(scripts \"\${CMAKE_INSTALL_PREFIX}/${ZANTH_SCRIPT_DIR}\")
  foreach(pair ${ZANTH_SCRIPT_NAMES})
    string(REPLACE \"=\" \";\" pair \"\${pair}\")
    list(GET pair 0 name)
    list(GET pair 1 script)
    set(target \"\$ENV{DESTDIR}\${bin}/\${name}\")
    message(STATUS \"Installing: \${target}\")
    file(WRITE \"\${target}\" \"#!/bin/sh
# \${name}: the Zanth script \${script}, with the programs installed beside it.
ZANTH_RUN=\\\"\\\${ZANTH_RUN:-\${bin}/zanth-run}\\\" ZANTH_MERGE=\\\"\\\${ZANTH_MERGE:-\${bin}/zanth-merge}\\\"
ZANTH_SCRIPT_NAME=\${name}
export ZANTH_RUN ZANTH_MERGE ZANTH_SCRIPT_NAME
exec bash \\\"\${scripts}/\${script}\\\" \\\"\\$@\\\"
\")
    file(CHMOD \"\${target}\" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
")

set(ZANTH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
foreach(program zanth zanth-run zanth-convert zanth-merge zanth-impacts zanth-lattice zanth-histograms
                zanth-plot zanth-campaign zanth-campaign-slurm zanth-copper-slab)
  install(FILES tools/completion/zanth.bash DESTINATION ${ZANTH_COMPLETION_DIR} RENAME ${program})
endforeach()
