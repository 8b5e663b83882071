#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QString>

namespace quenlo::testing {

inline const QByteArray kPreparedCatalogue = "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"
                                             "Notes\r\n\tDocs\\readme.txt\r\n\tNo Serial\r\n";

// A folder prepared earlier: two programs of the catalogue, and what a killed Add left.
inline void makePreparedFolder(const QString &disc)
{
    makeFile(disc + "/Files.txt", kPreparedCatalogue);
    makeFile(disc + "/Games/Editor/editor.exe", "MZ editor");
    makeFile(disc + "/Docs/readme.txt", "a file straight in its category");
    makeFile(disc + "/Docs/Pictures/one.png", "the category is the program's");
    makeFile(disc + "/Games/Big/setup.bin", QByteArray(5000, 's'));
    makeFile(disc + "/games/editor/other.exe", "another letter case: the same program on the disc");
}

} // namespace quenlo::testing
