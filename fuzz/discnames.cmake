quenlo_add_fuzz(discnames SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/discnames.cpp LIBS quenlo_discnames)
