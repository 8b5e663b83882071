quenlo_add_fuzz(removal SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/removal.cpp
                LIBS quenlo_catalogue quenlo_confined quenlo_shell)
