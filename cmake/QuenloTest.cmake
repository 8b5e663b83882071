# quenlo_add_test(<name> SOURCES <files...> LIBS <targets...> [LOCALES <locale>...])
# One Qt Test executable, run by CTest without a display, under the locale C.UTF-8; with LOCALES,
# once under each of them (<name>_<language> beside <name> for all but the first).
# Qt reads the locale from the environment, so a locale need not be installed for it.
# In the Windows build CTest runs it under wine (CMAKE_CROSSCOMPILING_EMULATOR), in the prefix
# that the wineprefix test makes, under the prefix's one locale.
function(quenlo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LOCALES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test quenlo_testsupport ${T_LIBS})
  if(NOT T_LOCALES OR WIN32)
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
    if(WIN32)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "WINEPREFIX=${QUENLO_WINEPREFIX}")
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wineprefix)
    endif()
  endforeach()
  if(WIN32)
    quenlo_link_offscreen(${name})
  endif()
endfunction()

# Static Qt links only the platform plugins it is told to; the tests run on the offscreen one.
function(quenlo_link_offscreen target)
  if(TARGET Qt6::QOffscreenIntegrationPlugin)
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  else()
    message(FATAL_ERROR "This Qt has no offscreen platform plugin; the Windows tests need it")
  endif()
endfunction()
