# quenlo_add_test(<name> SOURCES <files...> LIBS <targets...> [LOCALES <locale>...])
# One Qt Test executable, run by CTest without a display, under the locale C.UTF-8; with LOCALES,
# once under each of them (<name>_<language> beside <name> for all but the first).
# Qt reads the locale from the environment, so a locale need not be installed for it.
function(quenlo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LOCALES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test quenlo_testsupport ${T_LIBS})
  if(NOT T_LOCALES)
    set(T_LOCALES C.UTF-8)
  endif()
  set(first TRUE)
  foreach(locale ${T_LOCALES})
    set(test ${name})
    if(NOT first)
      string(REGEX REPLACE "_.*|\\..*" "" language ${locale})
      set(test ${name}_${language})
    endif()
    set(first FALSE)
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;ASAN_OPTIONS=detect_leaks=0"
      ENVIRONMENT_MODIFICATION
        "LANG=set:${locale};LC_ALL=unset:;LC_MESSAGES=unset:;LC_NUMERIC=unset:;LANGUAGE=unset:"
      TIMEOUT 600)
  endforeach()
endfunction()
