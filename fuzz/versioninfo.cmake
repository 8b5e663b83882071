quenlo_add_fuzz(versioninfo SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/versioninfo.cpp)
target_sources(fuzz_versioninfo PRIVATE ${PROJECT_SOURCE_DIR}/launcher/src/versioninfo.cpp)
target_include_directories(fuzz_versioninfo PRIVATE ${PROJECT_SOURCE_DIR}/launcher/src)
