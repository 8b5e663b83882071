# quenlo_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, run by CTest without a display.
function(quenlo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test quenlo_testsupport ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
endfunction()
