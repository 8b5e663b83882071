# quenlo_version_header(<folder>): writes <folder>/version.h with the project's version for a
# Windows resource script (VERSIONINFO): QUENLO_VERSION_COMMA "1,1,0,0", QUENLO_VERSION_TEXT "1.1".
# Both quenlo.exe and the launcher, a project of its own, use it.
function(quenlo_version_header folder)
  file(CONFIGURE OUTPUT ${folder}/version.h CONTENT
    "#define QUENLO_VERSION_COMMA ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0\n#define QUENLO_VERSION_TEXT \"${PROJECT_VERSION}\"\n")
endfunction()
