// The folder list and the volumes behind the picker, without a window: what holds on every
// platform, in the platform's own paths.
#include "picker/drivelist.h"
#include "picker/folderlist.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo::picker;
using namespace quenlo::testing;

namespace {

// The names that begin with an ASCII character, or with a Cyrillic letter, in the order given.
QStringList latin(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (!name.isEmpty() && name.at(0).unicode() < 0x80)
            kept << name;
    return kept;
}
// Tells the script by QChar rather than by a code range: "Ё" and "ё" lie outside the run from "А"
// to "я", so a range test would drop them.
QStringList cyrillic(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (!name.isEmpty() && name.at(0).script() == QChar::Script_Cyrillic)
            kept << name;
    return kept;
}

// Entries come as the root, the folders down to the current one, then its sub-folders. Passing
// currentRow() + 1 as from therefore leaves just the sub-folders, and a from at the end gives an
// empty list.
QStringList names(const QList<FolderEntry> &entries, qsizetype from)
{
    QStringList result;
    for (qsizetype i = from; i < entries.size(); ++i)
        result.append(entries.at(i).name);
    return result;
}

// A folder of the scratch tree as the picker writes it: "C:\...\Disc" on Windows.
QString native(const QTemporaryDir &dir, const QString &name = QString())
{
    // filePath() joins with "/", so callers may pass nested names such as "Disc/Games"; the
    // conversion comes last and covers the whole path.
    return QDir::toNativeSeparators(name.isEmpty() ? dir.path() : dir.filePath(name));
}

// The root of the file system that holds the scratch tree: "/", or its drive as "C:\".
QString scratchRoot()
{
    return QDir::toNativeSeparators(QDir::rootPath());
}

} // namespace

// Each test builds its own scratch folder and its own list, so the tests share no state and can
// run in any order.
class TestPickerRules : public QObject {
    Q_OBJECT
private slots:
    void entriesDownToCurrentFolder();
    void subFoldersSortedAndFiltered();
    void subFoldersInTheUsersOrder();
    void entriesAtTheRoot();
    void missingFolderShowsOnlyItsWay();
    void openingEntries();
    void catalogueFileIsAFile_data();
    void catalogueFileIsAFile();
    void volumeRemembersItsFolder();
};

void TestPickerRules::entriesDownToCurrentFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Disc/Games")));
    const QString current = native(dir, "Disc");
    // The trailing separator is added on purpose: currentFolder() must come back without it.
    const FolderList list(current + QDir::separator());

    QCOMPARE(list.currentFolder(), current);
    const QString root = scratchRoot();
    QVERIFY(current.startsWith(root));
    // With the folder "/tmp/x/Disc" the parts are "tmp", "x" and "Disc". The current row is then
    // 3, and there are 5 entries: the root, the three parts and Games.
    const QStringList parts = current.mid(root.size()).split(QDir::separator(), Qt::SkipEmptyParts);
    const QList<FolderEntry> &entries = list.entries();
    QCOMPARE(list.currentRow(), parts.size());
    QCOMPARE(entries.size(), parts.size() + 2);

    QCOMPARE(entries.at(0).name, root);
    QCOMPARE(entries.at(0).path, root);
    QString path = root;
    for (int i = 0; i < parts.size(); ++i) {
        // The root already ends with a separator, so the first part is joined without one: "/"
        // gives "/tmp", and only then "/tmp/x".
        path += (i == 0 ? QString() : QString(QDir::separator())) + parts.at(i);
        const FolderEntry &entry = entries.at(i + 1);
        QCOMPARE(entry.name, parts.at(i));
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.depth, i + 1);
        QVERIFY(entry.onTheWay);
    }
    const FolderEntry &child = entries.last();
    QCOMPARE(child.name, QStringLiteral("Games"));
    QCOMPARE(child.path, native(dir, "Disc/Games"));
    QCOMPARE(child.depth, parts.size() + 1);
    QVERIFY(!child.onTheWay);
}

void TestPickerRules::subFoldersSortedAndFiltered()
{
    // By code points the capitals would come first: "A", "B2", "Files.txt", "a b", "b", "c". The
    // expected order mixes the cases, and "Files.txt" is a folder here, so a name with an
    // extension must still be listed.
    QTemporaryDir dir;
    for (const char *name : {"b", "A", "c", "B2", "a b", "Files.txt", "Игры"})
        QVERIFY2(QDir(dir.path()).mkdir(name), qPrintable(dir.path() + u'/' + QString::fromUtf8(name)));
    // A plain file beside the folders; it must not turn up among the entries.
    writeBytes(dir.filePath("file.txt"), "x");

    FolderList list(dir.path());
    QCOMPARE(latin(names(list.entries(), list.currentRow() + 1)), QStringList({"A", "a b", "b", "B2", "c", "Files.txt"}));
    // Only its presence is checked, because its place among the Latin names depends on the locale.
    QVERIFY(names(list.entries(), list.currentRow() + 1).contains("Игры"));

    // Read again on request, not cached.
    QVERIFY(QDir(dir.path()).mkdir("0new"));
    // One folder is added and one removed, so a reread that merely appended new names would fail.
    QVERIFY(QDir(dir.path()).rmdir("b"));
    list.reread();
    QCOMPARE(latin(names(list.entries(), list.currentRow() + 1)),
             QStringList({"0new", "A", "a b", "B2", "c", "Files.txt"}));
}

// The user's language's order, not code points: "ё" beside "е" (where "Ё" would come before "А"
// and "ё" after "я"), numbers by value.
void TestPickerRules::subFoldersInTheUsersOrder()
{
    QTemporaryDir dir;
    for (const char *name : {"я", "Ёлка", "ель", "Ежи", "Disc 10", "Disc 2", "Ящик"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8(name)));
    FolderList list(dir.path());
    // Whether Latin or Cyrillic comes first is the locale's own choice (Russian: Cyrillic).
    const QStringList listed = names(list.entries(), list.currentRow() + 1);
    // Compared character by character, "Disc 10" would come first, since "1" is below "2".
    QCOMPARE(latin(listed), QStringList({"Disc 2", "Disc 10"}));
    // "Ёлка" and "ель" differ first in the third letter once "ё" counts as "е", and "к" comes
    // before "ь". "я" precedes "Ящик" as the shorter of two names that begin alike.
    QCOMPARE(cyrillic(listed), QStringList({"Ежи", "Ёлка", "ель", "я", "Ящик"}));
}

void TestPickerRules::entriesAtTheRoot()
{
    const QString root = scratchRoot();
    const FolderList list(root);
    QCOMPARE(list.currentFolder(), root);
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(list.entries().size() > 1); // this machine has folders there
    for (qsizetype i = 1; i < list.entries().size(); ++i) {
        const FolderEntry &entry = list.entries().at(i);
        // The root keeps its closing separator, so a name is appended to it directly.
        QCOMPARE(entry.path, root + entry.name);
        QCOMPARE(entry.depth, 1);
    }
}

void TestPickerRules::missingFolderShowsOnlyItsWay()
{
    QTemporaryDir dir;
    const FolderList list(dir.filePath("gone"));
    // The missing folder stays the current one; the list does not fall back to a parent that
    // exists.
    QCOMPARE(list.currentFolder(), native(dir, "gone"));
    // The current row is the last one, so no sub-folder rows follow it.
    QCOMPARE(list.entries().size(), list.currentRow() + 1);
    QCOMPARE(list.entries().last().name, QStringLiteral("gone"));
}

void TestPickerRules::openingEntries()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Disc/Games")));
    FolderList list(dir.filePath("Disc"));
    const int discRow = list.currentRow();

    list.open(discRow + 1); // the sub-folder
    QCOMPARE(list.currentFolder(), native(dir, "Disc/Games"));
    QCOMPARE(list.currentRow(), discRow + 1);
    // Rows 0 to discRow + 1 remain: the way down to Disc, and Games at its end.
    QCOMPARE(list.entries().size(), discRow + 2); // Games has no sub-folders

    // Going down into Games left the rows above it as they were, so discRow - 1 still means the
    // scratch folder.
    list.open(discRow - 1); // the folder holding Disc
    QCOMPARE(list.currentFolder(), native(dir));
    QCOMPARE(names(list.entries(), list.currentRow() + 1), QStringList({"Disc"}));

    // One row before the first and one past the last: both are ignored and the folder stays.
    for (int row : {-1, int(list.entries().size())}) {
        list.open(row);
        QCOMPARE(list.currentFolder(), native(dir));
    }

    list.open(0);
    QCOMPARE(list.currentFolder(), scratchRoot());
}

void TestPickerRules::catalogueFileIsAFile_data()
{
    // kind says what is put at the path before the question is asked; "missing" matches no branch
    // of the test, so nothing is made.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("counts");
    QTest::newRow("file") << "file" << true;
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing") << "missing" << false;
}

void TestPickerRules::catalogueFileIsAFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, counts);
    QTemporaryDir dir;
    // The path is formed before anything exists there, so it must not depend on the file being
    // present.
    const QString path = catalogueFileIn(native(dir));
    QCOMPARE(path, native(dir, "Files.txt"));
    if (kind == "file")
        writeBytes(path, "A\r\n");
    else if (kind == "empty")
        writeBytes(path, "");
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("Files.txt"));
    QCOMPARE(isCatalogueFile(path), counts);
}

void TestPickerRules::volumeRemembersItsFolder()
{
    QTemporaryDir dir;
    const QString mount = native(dir, "usb");
    QVERIFY(QDir().mkpath(dir.filePath("usb/Games")));
    DriveList drives;
    // The mount is an ordinary folder declared to be a volume, so no second disk is needed. Its
    // path also lies under the root volume, so a folder in it has to be credited to the deeper of
    // the two roots.
    drives.setVolumes({{scratchRoot(), ""}, {mount, "USB"}});

    QCOMPARE(drives.folderToOpen(1), mount); // never visited: its mount point
    drives.noteCurrentFolder(native(dir, "usb/Games"));
    drives.noteCurrentFolder(native(dir)); // on the root volume
    QCOMPARE(drives.folderToOpen(1), native(dir, "usb/Games"));
    QCOMPARE(drives.folderToOpen(0), native(dir));

    // The remembered folder is now gone, so the volume must open at its mount point again.
    QVERIFY(QDir(mount).rmdir("Games"));
    QCOMPARE(drives.folderToOpen(1), mount);
}

QTEST_GUILESS_MAIN(TestPickerRules)
#include "tst_picker_rules.moc"
