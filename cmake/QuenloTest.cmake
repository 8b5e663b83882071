# quenlo_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, run by CTest without a display. In the Windows build CTest runs it
# under wine (CMAKE_CROSSCOMPILING_EMULATOR), in the prefix that the wineprefix test makes.
function(quenlo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test quenlo_testsupport ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
  if(WIN32)
    quenlo_link_offscreen(${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "WINEPREFIX=${QUENLO_WINEPREFIX}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix)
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
