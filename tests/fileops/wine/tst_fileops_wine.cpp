// The Windows file-system pieces under wine, on fixtures made here with host links, which wine
// shows as reparse points: the confined walk, the deletion of an opened program folder (the
// whole scratch tree compared before and after) and the folder count.
#include "foldersizecases.h"
#include "shelltree.h"
#include "winerun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quenlo;
using Tree = QMap<QByteArray, QByteArray>;

namespace {

// wine's Z: drive is the host's root.
QString windowsPath(const QString &path)
{
    return QStringLiteral("Z:") + QString(path).replace(u'/', u'\\');
}

QString probe(const QStringList &args)
{
    const testing::wine::Outcome outcome = testing::wine::run(QStringLiteral(QUENLO_WINFSPROBE), args);
    if (!outcome.finished || outcome.exitCode != 0)
        return QStringLiteral("<probe exited with %1>").arg(outcome.exitCode);
    return QString::fromUtf8(outcome.out).trimmed();
}

// "path@target": a host link.
void makeLinks(const QString &root, const QStringList &links)
{
    for (const QString &link : links) {
        const QString path = root + u'/' + link.section(u'@', 0, 0);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY2(::symlink(QFile::encodeName(link.section(u'@', 1)).constData(), QFile::encodeName(path).constData()) == 0,
                 qPrintable(path));
    }
}

Tree without(const Tree &tree, const QByteArray &prefix)
{
    Tree rest;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        if (it.key() != prefix && !it.key().startsWith(prefix + '/'))
            rest.insert(it.key(), it.value());
    }
    return rest;
}

// The first two words: what happened and the level or code, without the path.
QString verdict(const QString &answer)
{
    return answer.section(u' ', 0, 1);
}

} // namespace

class TestFileOpsWine : public QObject {
    Q_OBJECT
private slots:
    // The prefix is shared with the launcher's window tests: a wine server left running here,
    // started without a display, would keep their windows from ever showing.
    void cleanupTestCase() { QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")}); }
    void walk_data();
    void walk();
    void removeProgramFolder_data();
    void removeProgramFolder();
    void folderIdentity();
    void linksInACopysDestination_data();
    void linksInACopysDestination();
    void counts_data();
    void counts();
    void pathForms();
    void wideTree();
};

void TestFileOpsWine::walk_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");

    // Every fixture holds t/Cat/Prog/app.exe and out/o beside t.
    QTest::newRow("plain folders") << QStringList{} << QStringList{"Cat", "Prog"} << "reached 3";
    QTest::newRow("the target folder alone") << QStringList{} << QStringList{} << "reached 1";
    QTest::newRow("missing name") << QStringList{} << QStringList{"Cat", "None"} << "missing 2";
    QTest::newRow("a file on the way") << QStringList{} << QStringList{"Cat", "Prog", "app.exe"} << "notfolder 3";
    QTest::newRow("category is a link out") << QStringList{"t/Lnk@../out"} << QStringList{"Lnk", "Prog"} << "link 1";
    QTest::newRow("program is a link out") << QStringList{"t/Cat/Out@../../out"} << QStringList{"Cat", "Out"} << "link 2";
    QTest::newRow("link back to the target") << QStringList{"t/Cat/Up@.."} << QStringList{"Cat", "Up"} << "link 2";
    QTest::newRow("'..' component") << QStringList{} << QStringList{"Cat", ".."} << "failed 2";
    QTest::newRow("'..' then out") << QStringList{} << QStringList{"..", "out"} << "failed 1";
}

void TestFileOpsWine::walk()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    testing::makeTree(scratch.path(), {"t/Cat/Prog/app.exe=MZ", "out/o=outside"});
    makeLinks(scratch.path(), links);
    QCOMPARE(verdict(probe(QStringList{"walk", windowsPath(scratch.path() + "/t")} + names)), expected);
}

void TestFileOpsWine::removeProgramFolder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("names");
    // A system that opens a link as itself deletes it as itself; wine opens a host link's
    // target instead, and then the deletion stops with ERROR_NOT_A_REPARSE_POINT (4390).
    QTest::addColumn<QStringList>("answers");

    const QStringList program{"t/Cat/Prog/app.exe=MZ", "t/Cat/Prog/data/level/deep.bin=1234",
                              "t/Cat/Other/other.exe=MZ", "out/o=outside", "out/keep/k=kept"};
    QTest::newRow("plain program folder")
        << program << QStringList{} << QStringList{"Cat", "Prog"} << QStringList{"removed"};
    QTest::newRow("an empty program folder") << QStringList{"t/Cat/Prog/", "t/Cat/Other/x=1"} << QStringList{}
                                             << QStringList{"Cat", "Prog"} << QStringList{"removed"};
    QTest::newRow("link to an outside folder inside")
        << program << QStringList{"t/Cat/Prog/lnk@../../../out"} << QStringList{"Cat", "Prog"}
        << QStringList{"removed", "failed 4390"};
    QTest::newRow("link to an outside file inside")
        << program << QStringList{"t/Cat/Prog/data/fl@../../../../out/o"} << QStringList{"Cat", "Prog"}
        << QStringList{"removed", "failed 4390"};
    QTest::newRow("link to the target folder inside")
        << program << QStringList{"t/Cat/Prog/data/up@../../.."} << QStringList{"Cat", "Prog"}
        << QStringList{"removed", "failed 4390"};
    QTest::newRow("link to another program's folder inside")
        << program << QStringList{"t/Cat/Prog/other@../Other"} << QStringList{"Cat", "Prog"}
        << QStringList{"removed", "failed 4390"};
    QTest::newRow("program folder is a link out")
        << program << QStringList{"t/Cat/Out@../../out"} << QStringList{"Cat", "Out"} << QStringList{"link 2"};
    QTest::newRow("category is a link out")
        << program << QStringList{"t/Lnk@../out"} << QStringList{"Lnk", "keep"} << QStringList{"link 1"};
    QTest::newRow("'..' leads to the outside")
        << program << QStringList{} << QStringList{"..", "out"} << QStringList{"failed 1"};
    QTest::newRow("missing program folder")
        << program << QStringList{} << QStringList{"Cat", "Gone"} << QStringList{"missing 2"};
}

void TestFileOpsWine::removeProgramFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, links);
    QFETCH(QStringList, names);
    QFETCH(QStringList, answers);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    testing::makeTree(scratch.path(), entries);
    makeLinks(scratch.path(), links);
    // Read-only, as a program copied from a CD is.
    const QByteArray readOnly = QFile::encodeName(scratch.path() + "/t/Cat/Prog/app.exe");
    ::chmod(readOnly.constData(), 0444);
    const QByteArray root = QFile::encodeName(scratch.path());
    const Tree before = testing::treeOf(root);

    const QString answer = probe(QStringList{"remove", windowsPath(scratch.path() + "/t")} + names);
    const Tree after = testing::treeOf(root);
    QVERIFY2(answers.contains(verdict(answer)) || answers.contains(answer), qPrintable(answer));

    const QByteArray program = "t/" + QFile::encodeName(names.join(u'/'));
    // Outside the program folder nothing changes, whatever its links lead to.
    QCOMPARE(without(after, program), without(before, program));
    if (answer.startsWith(u"removed")) {
        QVERIFY(!after.contains(program));
    } else if (answer.startsWith(u"failed 4390")) {
        // It stopped at a link: every link is still there, and so is what it leads to.
        for (const QString &link : links)
            QCOMPARE(after.value(QFile::encodeName(link.section(u'@', 0, 0))),
                     before.value(QFile::encodeName(link.section(u'@', 0, 0))));
    } else {
        QCOMPARE(after, before); // refused before anything was deleted
    }
}

void TestFileOpsWine::folderIdentity()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    testing::makeTree(scratch.path(), {"t/Cat/x=1", "out/sub/y=2"});
    makeLinks(scratch.path(), {"t/Cat/L@../../out/sub"});
    const QString link = windowsPath(scratch.path() + "/t/Cat/L");
    const QString out = windowsPath(scratch.path() + "/out");

    QCOMPARE(probe({"same", link, out + "\\sub"}), QStringLiteral("same"));
    QCOMPARE(probe({"same", link, windowsPath(scratch.path() + "/t/Cat")}), QStringLiteral("different"));
    QCOMPARE(probe({"same", link, out + "\\none"}), QStringLiteral("none"));
    // The parent on disk of where the link leads, not the folder that holds the link.
    const QString parent = probe({"parent", link});
    QCOMPARE(probe({"same", parent, out}), QStringLiteral("same"));
    QCOMPARE(probe({"same", probe({"parent", parent}), windowsPath(scratch.path())}), QStringLiteral("same"));
}

// Add copies into an existing program folder through the shell, which would write through a
// link it meets there: such a destination is refused first.
void TestFileOpsWine::linksInACopysDestination_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("found"); // below the scratch folder, or "none"

    QTest::newRow("plain folders") << QStringList{} << "t/Cat/Prog"
                                   << "none";
    QTest::newRow("not there yet") << QStringList{} << "t/Cat/New"
                                   << "none";
    QTest::newRow("a file") << QStringList{} << "t/Cat/Prog/app.exe"
                            << "none";
    QTest::newRow("link to an outside folder deep inside")
        << QStringList{"t/Cat/Prog/data/more/out@../../../../../out"} << "t/Cat/Prog"
        << "t/Cat/Prog/data/more/out";
    QTest::newRow("link to another program's folder") << QStringList{"t/Cat/Prog/other@../Other"} << "t/Cat/Prog"
                                                      << "t/Cat/Prog/other";
    QTest::newRow("the destination is a link") << QStringList{"t/Cat/Lnk@../../out"} << "t/Cat/Lnk"
                                               << "t/Cat/Lnk";
}

void TestFileOpsWine::linksInACopysDestination()
{
    QFETCH(QStringList, links);
    QFETCH(QString, destination);
    QFETCH(QString, found);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    testing::makeTree(scratch.path(),
                      {"t/Cat/Prog/app.exe=MZ", "t/Cat/Prog/data/more/x=1", "t/Cat/Other/o.exe=MZ", "out/o=outside"});
    makeLinks(scratch.path(), links);
    const QString answer = probe({"reparse", windowsPath(scratch.path() + u'/' + destination)});
    QCOMPARE(answer, found == u"none" ? found : windowsPath(scratch.path() + u'/' + found));
}

void TestFileOpsWine::counts_data()
{
    testing::addFolderSizeRows(testing::FolderSizeRows::WithoutSaveTemporaries);
}

void TestFileOpsWine::counts()
{
    QFETCH(QStringList, entries);
    QFETCH(quint64, bytes);

    QTemporaryDir root, outside;
    QVERIFY(root.isValid() && outside.isValid());
    testing::buildFolderSizeFixture(outside.path(), QString(), {"o=42"});
    testing::buildFolderSizeFixture(root.path(), outside.path(), entries);
    QCOMPARE(probe({"size", windowsPath(root.path()), "1"}), QString::number(bytes));
    QCOMPARE(probe({"size", windowsPath(root.path()), "4"}), QString::number(bytes));
}

void TestFileOpsWine::pathForms()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    testing::makeTree(root.path(), {"f=0123456789", "d/g=01234567890123456789"});
    const QString path = windowsPath(root.path());

    QCOMPARE(probe({"size", path, "1"}), QStringLiteral("30"));
    QCOMPARE(probe({"size", path + "\\", "1"}), QStringLiteral("30"));
    QCOMPARE(probe({"size", path + "\\d\\", "1"}), QStringLiteral("20"));
    QCOMPARE(probe({"size", path + "\\missing", "1"}), QStringLiteral("0"));
    QCOMPARE(probe({"size", path + "\\f", "1"}), QStringLiteral("0"));
}

// Enough folders for the helpers to start, with links back up on the way.
void TestFileOpsWine::wideTree()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QStringList entries;
    quint64 bytes = 0;
    for (int i = 0; i < 60; ++i) {
        for (int j = 0; j < 4; ++j) {
            entries << QStringLiteral("d%1/e%2/f=%3").arg(i).arg(j).arg(i * 10 + j);
            bytes += quint64(i * 10 + j);
        }
        entries << QStringLiteral("d%1/up@..").arg(i);
    }
    testing::buildFolderSizeFixture(root.path(), QString(), entries);
    for (const char *threads : {"1", "2", "8"})
        QCOMPARE(probe({"size", windowsPath(root.path()), threads}), QString::number(bytes));
}

QTEST_GUILESS_MAIN(TestFileOpsWine)
#include "tst_fileops_wine.moc"
