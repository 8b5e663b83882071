# Fails when the program links at start a library that only a later page needs: those are loaded
# when first used, so that start-up stays as light as an empty window's.
#   cmake -DPROGRAM=<the program> -P startuplibraries.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND readelf --dynamic --wide ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "NEEDED.*libQt6Widgets")
  message(FATAL_ERROR "readelf could not read the libraries ${PROGRAM} needs")
endif()
foreach(library libburn libxxhash libisofs)
  if(dynamic MATCHES "NEEDED[^\n]*\\[${library}[.]")
    message(FATAL_ERROR "${PROGRAM} links ${library} at start; load it on first use")
  endif()
endforeach()
