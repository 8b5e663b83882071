# QUENLO_PLATFORM: this build's platform as its files' names say it (foo_posix.cpp, foo_win.cpp).
if(WIN32)
  set(QUENLO_PLATFORM win)
  set(QUENLO_OTHER_PLATFORM posix)
else()
  set(QUENLO_PLATFORM posix)
  set(QUENLO_OTHER_PLATFORM win)
endif()

# quenlo_platform_sources(<target>)
# Drops from <target> the files named for the other platform, so that its list names every file
# of both builds once and the names say which build compiles what, without if(WIN32) lists.
function(quenlo_platform_sources target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources EXCLUDE REGEX "_${QUENLO_OTHER_PLATFORM}\\.[^/.]+$")
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()
