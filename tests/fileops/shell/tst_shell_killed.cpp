// A copy killed with kill -9 part-way: only whole files under their names, the rest temporaries
// (a new folder's whole temporary folder) that are neither counted nor kept.
#include "base/atomicfile.h"
#include "base/tempfile.h"
#include "catalogue/cataloguecheck.h"
#include "fileops/space/foldersize.h"
#include "stoppedprocess.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Every file below `folder`, as "relative/path" sorted, temporaries of the scheme apart.
struct Files {
    QStringList real;
    QStringList temporaries;
};

// Walks the whole tree and sorts each file into one of the two lists by its bare name, so a
// temporary is recognised in whatever folder it lies.
Files filesBelow(const QString &folder)
{
    Files files;
    // Hidden is needed because the temporaries' names begin with a dot; without it they would go
    // unseen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        (tempfile::isTemporary(QFile::encodeName(it.fileName()).toStdString()) ? files.temporaries : files.real)
            << relative;
    }
    // QDirIterator promises no order, and the tests compare whole lists.
    files.real.sort();
    files.temporaries.sort();
    return files;
}

// Returns how many temporaries were removed, which the tests hold against the number they saw
// before.
int removeLeftoversBelow(const QString &folder)
{
    return tempfile::removeLeftoversBelow(QFile::encodeName(folder).toStdString());
}

} // namespace

class TestShellKilled : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each data row; replacing the pointer also deletes the previous row's
        // directory.
        m_scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(m_scratch->isValid());
    }

    void killedAddLeavesOnlyATemporaryFolder_data()
    {
        QTest::addColumn<qint64>("stopAt");
        QTest::newRow("in the first file") << qint64(100 << 10);
        QTest::newRow("the first file's last byte") << qint64(256 << 10);
        QTest::newRow("in the third file") << qint64(600 << 10);
    }

    void killedAddLeavesOnlyATemporaryFolder()
    {
        QFETCH(qint64, stopAt);
        const QString source = path("Big");
        const QStringList names{"a.bin", "b.bin", "setup.bin"};
        for (int i = 0; i < names.size(); ++i)
            makeFile(source + "/" + names[i], randomBytes(256 << 10, quint32(i)));
        makeFile(source + "/docs/readme.txt", QByteArray("read me"));
        const QString disc = path("Disc");
        makeFile(disc + "/Files.txt", QByteArray("Editor\r\nGames\\Editor\\editor.exe\r\nNo Serial\r\n"));
        makeFile(disc + "/Games/Editor/editor.exe", QByteArray(1000, 'e'));
        const Files before = filesBelow(disc);

        StoppedProcess add({"copy", source, disc + "/Games/Big", QString::number(stopAt)});
        QVERIFY(add.stopped());
        // A copy that still runs keeps its folder, whatever clean-up runs meanwhile.
        QCOMPARE(removeLeftoversBelow(disc), 0);
        add.kill();

        // The program's name never holds part of a copy: only a temporary folder beside it.
        const QStringList games = QDir(disc + "/Games").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(games.size(), 2);
        QCOMPARE(games[1], QString("Editor"));
        QVERIFY2(tempfile::isTemporaryOf(QFile::encodeName(games[0]).toStdString(), "Big"), qPrintable(games[0]));
        QVERIFY(QFileInfo(disc + "/Games/" + games[0]).isDir());
        // Neither counted nor reported as a program folder, and removed by the next open.
        QCOMPARE(FolderSize(disc), quint64(1000 + 44));
        QCOMPARE(disc::unlistedProgramFolders({"Games\\Editor\\editor.exe"}, disc), QStringList());
        QCOMPARE(removeLeftoversBelow(disc), 1);
        QCOMPARE(filesBelow(disc).real, before.real);
        QCOMPARE(filesBelow(disc).temporaries, QStringList());
        QCOMPARE(QDir(disc + "/Games").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Editor"});
    }

    // A single program file: its new program folder (and a new category above it) land whole.
    void killedSingleFileAddLeavesOnlyATemporaryFolder_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("folder"); // where the temporary folder lies, beside one other name
        QTest::addColumn<QString>("temporaryOf");
        QTest::newRow("a new program folder") << "Games/Tool/setup.bin"
                                              << "Games"
                                              << "Tool";
        QTest::newRow("a new category and program folder") << "Tools/Tool/setup.bin"
                                                           << ""
                                                           << "Tools";
    }

    // A single program file: its new program folder, and a new category above it, land whole.
    void killedSingleFileAddLeavesOnlyATemporaryFolder()
    {
        QFETCH(QString, destination);
        QFETCH(QString, folder);
        QFETCH(QString, temporaryOf);
        makeFile(path("setup.bin"), randomBytes(1 << 20));
        const QString disc = path("Disc");
        makeFile(disc + "/Games/Editor/editor.exe", QByteArray(1000, 'e'));

        StoppedProcess add({"copy", path("setup.bin"), disc + "/" + destination, QString::number(300 << 10)});
        QVERIFY(add.stopped());
        add.kill();

        const QStringList there =
            QDir(disc + "/" + folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(there.size(), 2);
        QVERIFY2(tempfile::isTemporaryOf(QFile::encodeName(there[0]).toStdString(), temporaryOf.toStdString()),
                 qPrintable(there.join(' ')));
        QCOMPARE(removeLeftoversBelow(disc), 1);
        QCOMPARE(filesBelow(disc).real, QStringList{"Games/Editor/editor.exe"});
        QCOMPARE(QDir(disc).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Games"});
    }

    void killedReplacingCopyKeepsTheOldFile()
    {
        const QString source = path("Big");
        makeFile(source + "/setup.bin", randomBytes(1 << 20));
        const QString disc = path("Disc");
        makeFile(disc + "/Games/Big/setup.bin", QByteArray("old setup"));

        // Stops 300 KiB into a 1 MiB file, well before the new file could take the old one's name.
        StoppedProcess add({"copy", source, disc + "/Games/Big", QString::number(300 << 10)});
        QVERIFY(add.stopped());
        add.kill();

        QCOMPARE(readBytes(disc + "/Games/Big/setup.bin"), QByteArray("old setup"));
        const Files left = filesBelow(disc);
        QCOMPARE(left.temporaries.size(), 1);
        // The temporary lies beside its target, where a rename stays within one file system and
        // can replace the old file in one step.
        QVERIFY(left.temporaries[0].startsWith("Games/Big/.setup.bin.quenlo-"));
        // The 9 bytes of "old setup"; the partial new data doesn't count.
        QCOMPARE(FolderSize(disc), quint64(9));
        QCOMPARE(removeLeftoversBelow(disc), 1);
        QCOMPARE(filesBelow(disc).real, QStringList{"Games/Big/setup.bin"});
    }

    // A save that is still writing keeps its temporary, whatever clean-up runs meanwhile;
    // once its process is killed, the temporary is a leftover like any other.
    void liveTemporaryOutlivesTheCleanUp()
    {
        const QString disc = path("Disc");
        QVERIFY(QDir().mkpath(disc));
        StoppedProcess saving({"hold", disc, "Files.txt"});
        QVERIFY(saving.stopped());
        const QStringList held = filesBelow(disc).temporaries;
        QCOMPARE(held.size(), 1);

        QCOMPARE(removeLeftoversBelow(disc), 0);
        // A second save to the same name must succeed with a temporary of its own and leave the
        // held one alone.
        QVERIFY(writeFileAtomically(disc + "/Files.txt", "mine\r\n").ok());
        QCOMPARE(filesBelow(disc).temporaries, held);
        QCOMPARE(readBytes(disc + "/" + held[0]), QByteArray("part"));

        saving.kill();
        // The same call that removed nothing while the process lived now removes its file.
        QCOMPARE(removeLeftoversBelow(disc), 1);
        QCOMPARE(filesBelow(disc).real, QStringList{"Files.txt"});
        QCOMPARE(readBytes(disc + "/Files.txt"), QByteArray("mine\r\n"));
    }

private:
    QString path(const QString &name) const { return m_scratch->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_scratch;
};

QTEST_GUILESS_MAIN(TestShellKilled)
#include "tst_shell_killed.moc"
