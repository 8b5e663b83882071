#pragma once

#include <QString>
#include <QStringList>

// Every independent reader's view of an image against the folder it was made of: xorriso, 7-Zip
// and bsdtar extract it (compared byte for byte), isoinfo lists its primary, Joliet and Rock
// Ridge trees, isovfy checks its structure.
namespace quenlo::testing::isoread {

enum Reader : unsigned {
    Xorriso = 1,
    SevenZip = 2,
    Bsdtar = 4,
    IsoinfoPrimary = 8,
    IsoinfoJoliet = 16,
    IsoinfoRockRidge = 32,
    Isovfy = 64,
    AllReaders = 127,
};

// What each reader got wrong, one line per difference ("bsdtar: Игры/a.exe differs"); empty
// when every reader asked for agrees with the folder. Extractions go into a scratch folder
// beside the image.
QStringList readersDisagree(const QString &image, const QString &folder, unsigned readers = AllReaders);

// The folder's tree: every path below it ("a/b"), folders ending in "/", with the file's size.
QMap<QString, qint64> treeOf(const QString &folder);

} // namespace quenlo::testing::isoread
