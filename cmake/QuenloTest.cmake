# quenlo_add_test(<name> SOURCES <files...> LIBS <targets...> [LOCALES <locale>...])
# One Qt Test executable, run by CTest without a display, under the locale C.UTF-8; with LOCALES,
# once under each of them (<name>_<language> beside <name> for all but the first).
# Qt reads the locale from the environment, so a locale need not be installed for it.
# In the Windows build CTest runs it under wine (CMAKE_CROSSCOMPILING_EMULATOR), in the prefix
# that the wineprefix test makes; under another locale, in that locale's own prefix
# (quenlo_wine_prefix), as wine rewrites a prefix's font settings whenever its locale changes.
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
    if(WIN32)
      quenlo_wine_prefix(${locale} prefix fixture)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "WINEPREFIX=${prefix}")
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${fixture})
    endif()
  endforeach()
  if(WIN32)
    quenlo_link_offscreen(${name})
  endif()
endfunction()

# The wine prefix of the Windows tests under `locale`, and the fixture that makes it: the build's
# own prefix for C.UTF-8, a prefix of its own for each other locale, made at its first use.
function(quenlo_wine_prefix locale prefixVar fixtureVar)
  if(locale STREQUAL "C.UTF-8")
    set(${prefixVar} ${QUENLO_WINEPREFIX} PARENT_SCOPE)
    set(${fixtureVar} wineprefix PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "_.*|\\..*" "" language ${locale})
  set(prefix ${QUENLO_WINEPREFIX}-${language})
  set(fixture wineprefix_${language})
  get_property(made GLOBAL PROPERTY QUENLO_WINE_PREFIXES)
  if(NOT fixture IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY QUENLO_WINE_PREFIXES ${fixture})
    add_test(NAME ${fixture} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/makeprefix.sh ${prefix} ${locale})
    set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} RESOURCE_LOCK ${fixture} TIMEOUT 300)
  endif()
  set(${prefixVar} ${prefix} PARENT_SCOPE)
  set(${fixtureVar} ${fixture} PARENT_SCOPE)
endfunction()

# Static Qt links only the platform plugins it is told to; the tests run on the offscreen one.
function(quenlo_link_offscreen target)
  if(TARGET Qt6::QOffscreenIntegrationPlugin)
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  else()
    message(FATAL_ERROR "This Qt has no offscreen platform plugin; the Windows tests need it")
  endif()
endfunction()
