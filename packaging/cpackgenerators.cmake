# Read by CPack for each generator: the .deb holds the system install, the archive the
# portable folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL system)
else()
  set(CPACK_COMPONENTS_ALL portable)
endif()
