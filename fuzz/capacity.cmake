quenlo_add_fuzz(capacity SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/capacity.cpp LIBS quenlo_base)
