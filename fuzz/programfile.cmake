quenlo_add_fuzz(programfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/programfile.cpp)
target_sources(fuzz_programfile PRIVATE ${PROJECT_SOURCE_DIR}/launcher/src/peresources.cpp
  ${PROJECT_SOURCE_DIR}/launcher/src/shortcutfile.cpp ${PROJECT_SOURCE_DIR}/launcher/src/versioninfo.cpp)
target_include_directories(fuzz_programfile PRIVATE ${PROJECT_SOURCE_DIR}/launcher/src)
