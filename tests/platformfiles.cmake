# Fails when a build compiles a file named for the other platform (foo_win.cpp belongs to the
# Windows build only, foo_posix.cpp to the Linux build only, tests/windows/ to the Windows build),
# and when a file of src/ that this build leaves out does not say it is the other platform's: a
# file only one build compiles carries that build's suffix, so every file without one is compiled
# by both. Linux-only tests may keep plain names (cmake/QuenloTest.cmake), so tests/ is held to
# the first rule only.
#   cmake -DSOURCE=<source folder> -DBUILD=<build folder> -DPLATFORM=posix|win -P platformfiles.cmake
cmake_minimum_required(VERSION 3.25)
if(PLATFORM STREQUAL "posix")
  set(other win)
  set(otherFolders "^tests/windows/")
else()
  set(other posix)
  set(otherFolders "^$")
endif()

file(READ ${BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
if(count EQUAL 0)
  message(FATAL_ERROR "${BUILD}/compile_commands.json names no file")
endif()
file(REAL_PATH ${SOURCE} source)
set(compiled)
set(misplaced)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  file(REAL_PATH ${file} file)
  list(APPEND compiled ${file})
  file(RELATIVE_PATH relative ${source} ${file})
  if(file MATCHES "_${other}\\.(c|cpp|rc)$" OR relative MATCHES "${otherFolders}")
    list(APPEND misplaced ${file})
  endif()
endforeach()
if(misplaced)
  list(REMOVE_DUPLICATES misplaced)
  list(JOIN misplaced "\n  " text)
  message(FATAL_ERROR "The ${PLATFORM} build compiles files meant for ${other}:\n  ${text}")
endif()

file(GLOB_RECURSE sources RELATIVE ${source} ${source}/src/*.c ${source}/src/*.cpp ${source}/src/*.rc)
if(NOT sources)
  message(FATAL_ERROR "No source file under ${source}/src")
endif()
set(unnamed)
foreach(file ${sources})
  if(NOT ${source}/${file} IN_LIST compiled AND NOT file MATCHES "_${other}\\.(c|cpp|rc)$")
    list(APPEND unnamed ${file})
  endif()
endforeach()
if(unnamed)
  list(JOIN unnamed "\n  " text)
  message(FATAL_ERROR "The ${PLATFORM} build leaves out files not named _${other}: name them for "
                      "the platform that compiles them, or list them for both builds:\n  ${text}")
endif()
list(LENGTH sources total)
message(STATUS "${count} compile commands, none for ${other}, and the ${total} files of src/ either "
               "compiled here or named _${other}")
