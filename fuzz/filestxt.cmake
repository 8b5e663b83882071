quenlo_add_fuzz(filestxt SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/filestxt.cpp LIBS quenlo_catalogue)
