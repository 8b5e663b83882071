# Debian's hardening flags, passed on to every target of ours through quenlo_build_options.
# Fortification needs optimisation, so a Debug build goes without it.
add_library(quenlo_hardening INTERFACE)
if(WIN32)
  # mingw's linker marks executables ASLR- and DEP-ready by itself; relro and now are ELF's, and
  # the stack protector and fortification would pull in libssp's DLL.
  return()
endif()

include(CheckPIESupported)
check_pie_supported()

target_compile_options(quenlo_hardening INTERFACE
  -fstack-protector-strong
  $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
target_link_options(quenlo_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
set_target_properties(quenlo_hardening PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
