quenlo_add_fuzz(appfiles SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/appfiles.cpp LIBS quenlo_appfiles)
