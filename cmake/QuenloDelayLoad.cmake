# quenlo_delay_load(<target> <lib>...)
# Links <target> against delay-loading import libraries of the system DLLs behind mingw's import
# libraries lib<lib>.a, made here from mingw's own: an import resolved when the process starts is
# looked for in the program's folder first, where anyone can plant a DLL, before main() can say
# otherwise. A delay-loaded DLL is loaded at its first call, after the program has limited the
# search to System32.
# They take the place of mingw's under the same names (lib<lib>.a in a folder searched first), so
# every -l<lib> that Qt's static libraries bring finds them. An import library of several DLLs
# (runtimeobject) gives one delay library per DLL, and lib<lib>.a is a linker script naming them,
# found on the same search path.
function(quenlo_delay_load target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/delayload)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  find_program(QUENLO_MINGW_NM NAMES x86_64-w64-mingw32-nm REQUIRED)
  find_program(QUENLO_MINGW_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
  foreach(lib ${ARGN})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${lib}.a
      OUTPUT_VARIABLE implib OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${QUENLO_MINGW_NM} ${implib} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # nm names each member (lib<dll>s00001.o) before its symbols: that tells the DLL of each.
    # Members of code (ws2_32's address helpers) are kept as they are.
    string(REPLACE "\n" ";" lines "${symbols}")
    set(dlls)
    set(dll "")
    set(code)
    foreach(line IN LISTS lines)
      if(line MATCHES "^(lib(.+)(s[0-9]+|h|t)\\.o):$")
        set(dll ${CMAKE_MATCH_2})
      elseif(line MATCHES "^(.+\\.o):$")
        set(dll "")
        list(APPEND code ${CMAKE_MATCH_1})
      elseif(line MATCHES " I __imp_(.+)$" AND NOT dll STREQUAL "")
        if(NOT dll IN_LIST dlls)
          list(APPEND dlls ${dll})
          set(exports_${dll})
        endif()
        list(APPEND exports_${dll} ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT dlls)
      message(FATAL_ERROR "no DLL found in ${implib}")
    endif()
    set(parts)
    foreach(dll IN LISTS dlls)
      list(REMOVE_DUPLICATES exports_${dll})
      list(SORT exports_${dll})
      list(JOIN exports_${dll} "\n" exports)
      string(TOLOWER ${dll} base)
      file(WRITE ${folder}/${base}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
      list(LENGTH dlls count)
      set(out ${folder}/lib${lib}.a)
      if(count GREATER 1)
        set(out ${folder}/lib${lib}-${base}.a)
        list(APPEND parts lib${lib}-${base}.a)
      endif()
      # dlltool names its symbols after the output's path and its temporary files: a relative
      # name and a fixed prefix keep the bytes the same from any folder.
      get_filename_component(name ${out} NAME)
      execute_process(COMMAND ${QUENLO_MINGW_DLLTOOL} -k -d ${base}.def -D ${dll}.dll -y ${name} --temp-prefix ${base}
                              --deterministic-libraries
        WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    if(code)
      list(GET dlls 0 first)
      string(TOLOWER ${first} base)
      set(target_lib ${folder}/lib${lib}.a)
      if(parts)
        list(GET parts 0 first_part)
        set(target_lib ${folder}/${first_part})
      endif()
      file(MAKE_DIRECTORY ${folder}/${lib}-code)
      execute_process(COMMAND ${CMAKE_AR} x ${implib} ${code} WORKING_DIRECTORY ${folder}/${lib}-code
        COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${CMAKE_AR} qD ${target_lib} ${code} WORKING_DIRECTORY ${folder}/${lib}-code
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    if(parts)
      list(JOIN parts " " group)
      file(WRITE ${folder}/lib${lib}.a "GROUP ( ${group} )\n")
    endif()
  endforeach()
  # Searched by a path relative to the build folder, where the link runs: ld orders the import
  # sections by the names of their files, and an absolute path would sort differently for
  # every checkout.
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
  target_link_options(${target} PRIVATE -L${relative})
  # The link depends on them, though CMake only sees -l names.
  file(GLOB made ${folder}/*.a)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${made})
endfunction()
