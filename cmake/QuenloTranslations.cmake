# The platform's texts in the user's language: Qt's own (qtbase_*.qm) and ours (translations/*.ts,
# made into .qm by lrelease), embedded in <target> as resources under :/i18n, so that a build
# without Qt's files beside it carries them too.
# `cmake --build build --target quenlo_lupdate` brings the .ts files up to date with the code.
set(QUENLO_LANGUAGES ru)

find_program(QUENLO_LRELEASE NAMES lrelease lrelease-qt6
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin REQUIRED)
find_program(QUENLO_LUPDATE NAMES lupdate lupdate-qt6
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin)
# Qt's own translations: the target Qt's, or, for a cross build whose Qt has none, the host's
# (the same Qt version; the files are platform-neutral).
set(QUENLO_QT_TRANSLATIONS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} CACHE PATH
  "Where Qt's own translations (qtbase_*.qm) lie")

function(quenlo_add_translations target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  file(MAKE_DIRECTORY ${out})
  set(qm_files)
  set(ts_files)
  foreach(lang ${QUENLO_LANGUAGES})
    set(ts ${PROJECT_SOURCE_DIR}/translations/quenlo_${lang}.ts)
    add_custom_command(OUTPUT ${out}/quenlo_${lang}.qm
      COMMAND ${QUENLO_LRELEASE} -silent ${ts} -qm ${out}/quenlo_${lang}.qm
      DEPENDS ${ts} VERBATIM)
    set(qt_qm ${QUENLO_QT_TRANSLATIONS}/qtbase_${lang}.qm)
    if(NOT EXISTS ${qt_qm})
      set(qt_qm /usr/share/qt6/translations/qtbase_${lang}.qm)
    endif()
    if(NOT EXISTS ${qt_qm})
      message(FATAL_ERROR "qtbase_${lang}.qm is missing: run scripts/setup.sh (Debian qt6-translations-l10n)")
    endif()
    configure_file(${qt_qm} ${out}/qtbase_${lang}.qm COPYONLY)
    list(APPEND qm_files ${out}/quenlo_${lang}.qm ${out}/qtbase_${lang}.qm)
    list(APPEND ts_files ${ts})
  endforeach()
  # Format 1 holds no file times: the .qm files are made anew by each build, and the program
  # must be the same bytes from two builds of one commit.
  qt_add_resources(${target} quenlo_translations PREFIX /i18n BASE ${out} FILES ${qm_files}
    OPTIONS --format-version 1)
  if(QUENLO_LUPDATE AND NOT TARGET quenlo_lupdate)
    add_custom_target(quenlo_lupdate
      COMMAND ${QUENLO_LUPDATE} -silent -locations none -no-obsolete ${PROJECT_SOURCE_DIR}/src -ts ${ts_files}
      VERBATIM)
  endif()
endfunction()
