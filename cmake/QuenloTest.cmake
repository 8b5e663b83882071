# quenlo_add_test(<name> PLATFORMS posix|win|all SOURCES <files...> LIBS <targets...>
#                 [LOCALES <locale>...])
# One Qt Test executable, registered once for every build it runs in:
#   PLATFORMS all    both builds (the Windows one runs it under wine);
#   PLATFORMS posix  the Linux build only: a test of a Linux-only part, or <test>_posix holding
#                    the cases of <test> that only Linux can set up or show, each with its reason;
#   PLATFORMS win    the Windows build only (<test>_win, or a test in tests/windows/).
# A name ending in _posix or _win must say that platform, and tests/windows/ holds the Windows
# build's own tests only: either slip is a configure error. The target exists only in the builds
# the test runs in, so lines that add to a one-platform test stand under if(WIN32)/if(NOT WIN32).
# CTest runs it without a display, under the locale C.UTF-8; with LOCALES, once under each of
# them (<name>_<language> beside <name> for all but the first). Qt reads the locale from the
# environment, so a locale need not be installed for it.
# In the Windows build CTest runs it under wine (CMAKE_CROSSCOMPILING_EMULATOR), in the prefix of
# its locale (quenlo_wine_prefix).
function(quenlo_add_test name)
  cmake_parse_arguments(T "" "PLATFORMS" "SOURCES;LIBS;LOCALES" ${ARGN})
  if(NOT T_PLATFORMS MATCHES "^(posix|win|all)$")
    message(FATAL_ERROR "quenlo_add_test(${name}): PLATFORMS posix, win or all says which builds run it")
  endif()
  if(name MATCHES "_(posix|win)$" AND NOT T_PLATFORMS STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "quenlo_add_test(${name}): its name says PLATFORMS ${CMAKE_MATCH_1}")
  endif()
  if(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/tests/windows" AND NOT T_PLATFORMS STREQUAL "win")
    message(FATAL_ERROR "quenlo_add_test(${name}): tests/windows/ holds Windows-only tests; "
                        "a test of both builds is registered beside its sources")
  endif()
  if(NOT T_PLATFORMS STREQUAL "all" AND NOT T_PLATFORMS STREQUAL QUENLO_PLATFORM)
    return()
  endif()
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
    quenlo_isolate_test(${test})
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

# The wine prefix of the tests under `locale`, and the fixture test that makes it at its first
# use: one prefix per locale and build tree, shared by the Windows build's tests and the Linux
# build's launcher and wine tests, as wine rewrites a prefix's font settings whenever its locale
# changes. C.UTF-8 has the tree's own prefix, wineprefix.
function(quenlo_wine_prefix locale prefixVar fixtureVar)
  set(prefix ${QUENLO_WINEPREFIX})
  set(fixture wineprefix)
  if(NOT locale STREQUAL "C.UTF-8")
    string(REGEX REPLACE "_.*|\\..*" "" language ${locale})
    string(APPEND prefix -${language})
    string(APPEND fixture _${language})
  endif()
  get_property(made GLOBAL PROPERTY QUENLO_WINE_PREFIXES)
  if(NOT fixture IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY QUENLO_WINE_PREFIXES ${fixture})
    add_test(NAME ${fixture} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/makeprefix.sh ${prefix} ${locale})
    set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} RESOURCE_LOCK ${fixture} TIMEOUT 300)
    quenlo_isolate_test(${fixture})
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

# The tests run with a home, configuration, data, cache and temporary folder of the build's own
# (tests-home/), so that a test run leaves the user's home and the system's temporary folder as it
# found them (Qt's file-dialog history, the trash, wine's and lintian's files).
# quenlo_add_test, quenlo_wine_prefix and quenlo_add_fuzz do it for their tests; a test made with
# add_test calls quenlo_isolate_test(<test>...) itself. The test "isolation" checks that none is
# left out.
set(QUENLO_TEST_HOME ${PROJECT_BINARY_DIR}/tests-home)
foreach(folder home/.config home/.local/share home/.cache tmp)
  file(MAKE_DIRECTORY ${QUENLO_TEST_HOME}/${folder})
endforeach()
function(quenlo_isolate_test)
  set(home ${QUENLO_TEST_HOME}/home)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "HOME=set:${home}" "XDG_CONFIG_HOME=set:${home}/.config" "XDG_DATA_HOME=set:${home}/.local/share"
    "XDG_CACHE_HOME=set:${home}/.cache" "TMPDIR=set:${QUENLO_TEST_HOME}/tmp")
endfunction()
