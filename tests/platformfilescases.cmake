# platformfiles.cmake on a small tree of its own, so that it is seen to fail on each kind of slip.
#   cmake -DCHECK=<platformfiles.cmake> -DWORK=<scratch folder> -P platformfilescases.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
foreach(file src/a/shared.cpp src/a/copy_posix.cpp src/a/shell_win.cpp src/a/icon_win.rc
             src/a/plain.cpp tests/windows/tst_only.cpp)
  file(WRITE ${WORK}/${file} "")
endforeach()

# <platform> | <files its build compiles> | what the check says ("" when it passes)
set(cases
  "posix|src/a/shared.cpp,src/a/plain.cpp,src/a/copy_posix.cpp|"
  "win|src/a/shared.cpp,src/a/plain.cpp,src/a/shell_win.cpp,src/a/icon_win.rc,tests/windows/tst_only.cpp|"
  "posix|src/a/shared.cpp,src/a/plain.cpp,src/a/copy_posix.cpp,src/a/shell_win.cpp|compiles files meant for win:.*shell_win.cpp"
  "posix|src/a/shared.cpp,src/a/plain.cpp,src/a/copy_posix.cpp,tests/windows/tst_only.cpp|compiles files meant for win:.*tst_only.cpp"
  "win|src/a/shared.cpp,src/a/plain.cpp,src/a/shell_win.cpp,src/a/icon_win.rc,src/a/copy_posix.cpp|compiles files meant for posix:.*copy_posix.cpp"
  "posix|src/a/shared.cpp,src/a/copy_posix.cpp|leaves out files not named _win:.*src/a/plain.cpp"
  "win|src/a/shared.cpp,src/a/shell_win.cpp,src/a/icon_win.rc|leaves out files not named _posix:.*src/a/plain.cpp")
set(failed)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 platform)
  list(GET fields 1 files)
  list(LENGTH fields n)
  set(expected "")
  if(n GREATER 2)
    list(GET fields 2 expected)
  endif()
  string(REPLACE "," ";" files "${files}")
  set(entries)
  foreach(file ${files})
    list(APPEND entries "{\"directory\": \"${WORK}\", \"command\": \"c++\", \"file\": \"${WORK}/${file}\"}")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${WORK}/build/compile_commands.json "[\n${entries}\n]\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK} -DBUILD=${WORK}/build -DPLATFORM=${platform}
                          -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  string(REPLACE ";" "," out "${out}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failed "${case}: failed where it should pass: ${out}")
    endif()
  elseif(status EQUAL 0 OR NOT out MATCHES "${expected}")
    list(APPEND failed "${case}: wanted a failure saying \"${expected}\", got ${status}: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failed)
  list(JOIN failed "\n  " text)
  message(FATAL_ERROR "platformfiles.cmake:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases as expected")
