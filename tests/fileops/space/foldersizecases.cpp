/*
 * Turns short text entries into real files, folders and links, and supplies data rows that pair
 * such entries with the byte total and megabyte figure expected of them. The rows hold plain
 * strings, so they fit whatever temporary folders a test picks; the paths are filled in when the
 * fixture is built. A test must put "o" of 42 bytes in the outside folder itself, because several
 * rows add that 42 to their totals.
 */
#include "foldersizecases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

namespace quenlo::testing {

void buildFolderSizeFixture(const QString &root, const QString &outside, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(root + u'/' + entry));
            continue;
        }
        const bool link = entry.contains(u'@');
        const QString name = entry.section(link ? u'@' : u'=', 0, 0);
        // Takes the rest after the first separator, so a link target may itself hold '@' or '='.
        const QString value = entry.section(link ? u'@' : u'=', 1);
        const QString path = root + u'/' + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (link) {
            QString target = value;
            target.replace(u"%ROOT%"_qs, root).replace(u"%OUT%"_qs, outside);
            // The link text is stored as written and its target need not exist, which the dangling
            // row relies on. A relative target starts from the link's own folder:
            // "a/b/again@../.." leads to the root.
            QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0,
                     qPrintable(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY2(file.resize(value.toLongLong()), qPrintable(path));
        }
    }
}

void addFolderSizeRows(FolderSizeRows which)
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("mb");

    QTest::newRow("empty folder") << QStringList{} << quint64(0) << 0;
    QTest::newRow("one byte short of a megabyte") << QStringList{"f=999999"} << quint64(999999) << 0;
    QTest::newRow("exactly a megabyte") << QStringList{"f=1000000"} << quint64(1000000) << 1;
    QTest::newRow("two files of 600,000") << QStringList{"a=600000", "b=600000"} << quint64(1200000) << 1;
    QTest::newRow("hidden files and hidden folders")
        << QStringList{".h=1", ".hd/x=2", ".hd/.y=4", "d/.z=8", "d/.e/.f=16"} << quint64(31) << 0;
    QTest::newRow("deep and empty folders") << QStringList{"a/b/c/d/e=5", "x/", "y/z/", "f=0"} << quint64(5) << 0;
    QTest::newRow("files and total past 4 GB")
        << QStringList{"big=5000000123", "d/other=3000000000"} << quint64(8000000123) << 8000;
    QTest::newRow("links back into the tree")
        << QStringList{"a/f=5", "a/up@..", "a/self@.", "a/top@%ROOT%", "a/b/again@../.."} << quint64(5) << 0;
    // 1 and 2 are counted directly, then 2 again through a/tob and 1 again through b/toa. Inside
    // each link the link back meets a folder already on the way down and adds nothing, so the
    // total is 6.
    QTest::newRow("links between two folders")
        << QStringList{"a/f=1", "b/g=2", "a/tob@../b", "b/toa@../a"} << quint64(1 + 2 + 2 + 1) << 0;
    QTest::newRow("link to a sibling counts it again") << QStringList{"a/f=5", "b/g=3", "a/tob@../b"} << quint64(11) << 0;
    QTest::newRow("link to an outside folder") << QStringList{"f=1", "out@%OUT%"} << quint64(1 + 42) << 0;
    QTest::newRow("link to a file counts the file")
        << QStringList{"f=7", "l@f", "d/l@%OUT%/o"} << quint64(7 + 7 + 42) << 0;
    QTest::newRow("dangling link") << QStringList{"f=7", "gone@nowhere"} << quint64(7) << 0;
    // The rows below hold only where the count leaves the program's temporaries out.
    if (which == FolderSizeRows::WithoutSaveTemporaries)
        return;
    QTest::newRow("temporaries of killed copies and saves left out") << QStringList{
        "Files.txt=3", ".Files.txt.quenlo-0123456789abcdef.tmp=1000", ".AutoRun.inf.quenlo-00000000000000ff.tmp=100",
        "Games/Big/.setup.bin.quenlo-fedcba9876543210.tmp=10",
        "Games/Big/.quenlo-0123456789abcdef.tmp=20000"} << quint64(3) << 0;
    // The sizes are powers of two, so a wrong total names the culprit: 247 instead of 255 means
    // the name with upper-case digits, 8 bytes, was dropped.
    QTest::newRow("names only like them counted") << QStringList{".Files.txt.bak=1",
                                                                 ".Files.txt.v1=2",
                                                                 ".Files.txt.abc123=4",
                                                                 ".Files.txt.quenlo-0123456789ABCDEF.tmp=8",
                                                                 ".Files.txt.quenlo-0123456789abcde.tmp=16",
                                                                 "Files.txt.quenlo-0123456789abcdef.tmp=32",
                                                                 ".Files.txt.quenlo-0123456789abcdef.tmp.bak=64",
                                                                 "..quenlo-0123456789abcdef.tmp=128"}
                                                  << quint64(255) << 0;
}

} // namespace quenlo::testing
