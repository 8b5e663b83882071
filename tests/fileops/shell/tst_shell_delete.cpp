// The delete engine behind DeleteFiles: links removed and never followed, questions, trash, errors.
#include "base/error.h"
#include "ui/messagebox.h"
#include "fileops/shell/myunit.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// exists() follows links and is false for one whose target is gone, so isSymLink() is needed to
// notice a broken link that was left behind.
bool present(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

// Builds a small tree for each test, calls DeleteFiles, then checks three things: what is gone,
// what outside the given paths is untouched, and which boxes were recorded. m_dir is replaced for
// each test, while m_home lasts for the whole run because the environment variable set in
// initTestCase() points into it.
class TestShellDelete : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderWithLinksToOutside();
    void linkGivenItselfIsRemoved_data();
    void linkGivenItselfIsRemoved();
    void confirmation_data();
    void confirmation();
    void toTrash();
    void missingPathReported();
    void undeletableReported();
    void dotNamesRefused();

private:
    QString path(const QString &relative) const { return m_dir->path() + u'/' + relative; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_home;
};

void TestShellDelete::initTestCase()
{
    MessageBoxes::setHeadless(true);
    QVERIFY(m_home.isValid());
    // The trash lives in the data folder; keep it inside the test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
}

void TestShellDelete::init()
{
    MessageBoxes::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestShellDelete::cleanup()
{
    m_dir.reset();
}

void TestShellDelete::folderWithLinksToOutside()
{
    makeTree(path("outside"), {"keep/a.txt=a", "file.txt=f"});
    makeTree(path("Disc/Games/Editor"), {"editor.exe=exe", "data/sub/x=x"});
    // Three kinds of link lie inside the doomed folder: to a folder, to a file and to nothing.
    // Following the first would empty outside/keep, and the last must not count as a missing path.
    QVERIFY(QFile::link(path("outside/keep"), path("Disc/Games/Editor/data/folder-link")));
    QVERIFY(QFile::link(path("outside/file.txt"), path("Disc/Games/Editor/file-link")));
    QVERIFY(QFile::link(path("nowhere"), path("Disc/Games/Editor/broken-link")));
    const auto outsideBefore = treeOf(QFile::encodeName(path("outside")));

    QVERIFY(DeleteFiles(0, path("Disc/Games/Editor"), false, false));
    QVERIFY(!present(path("Disc/Games/Editor")));
    // The parent stays, although it is now empty.
    QVERIFY(QFileInfo(path("Disc/Games")).isDir());
    QCOMPARE(treeOf(QFile::encodeName(path("outside"))), outsideBefore);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestShellDelete::linkGivenItselfIsRemoved_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("plain") << "Disc/link";
    // For the system, a trailing slash on a link to a folder means the folder behind it. The
    // delete must still take the link itself and spare outside/a.txt.
    QTest::newRow("trailing slash") << "Disc/link/";
}

void TestShellDelete::linkGivenItselfIsRemoved()
{
    QFETCH(QString, given);
    makeTree(path("outside"), {"a.txt=a"});
    makeTree(path("Disc"), {"other=o"});
    QVERIFY(QFile::link(path("outside"), path("Disc/link")));
    QVERIFY(DeleteFiles(0, path(given), false, false));
    QVERIFY(!present(path("Disc/link")));
    QCOMPARE(readBytes(path("outside/a.txt")), QByteArray("a"));
    QCOMPARE(readBytes(path("Disc/other")), QByteArray("o"));
}

// Unlike in a copy, "No" gives false here just as closing the box does: the one question covers
// the whole list, so refusing means nothing is deleted.
void TestShellDelete::confirmation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << int(MsgAnswer::Yes) << true;
    QTest::newRow("no") << int(MsgAnswer::No) << false;
    QTest::newRow("closed") << int(MsgAnswer::Cancel) << false;
}

void TestShellDelete::confirmation()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    makeTree(path("Disc"), {"one/a=a", "two=2"});
    MessageBoxes::queueAnswer(MsgAnswer(answer));
    // Two paths joined by a semicolon make one call, and the box counts them as 2 items.
    QCOMPARE(DeleteFiles(0, path("Disc/one") + ';' + path("Disc/two"), false, true), deleted);
    QCOMPARE(present(path("Disc/one")), !deleted);
    QCOMPARE(present(path("Disc/two")), !deleted);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1); // one question for the whole list
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QVERIFY2(shown[0].text.contains("permanently delete these 2 items"), qPrintable(shown[0].text));
}

void TestShellDelete::toTrash()
{
    makeTree(path("Disc"), {"Editor/editor.exe=exe"});
    QVERIFY(DeleteFiles(0, path("Disc/Editor"), true, false));
    QVERIFY(!present(path("Disc/Editor")));
    // In the desktop trash layout the entries lie below Trash/files under their own names, here
    // inside the folder XDG_DATA_HOME was pointed at.
    QFile trashed(m_home.path() + "/Trash/files/Editor/editor.exe");
    QVERIFY2(trashed.exists(), "the folder is in the trash");
    // Emptied again, since m_home outlives this test and a second "Editor" in the trash would need
    // another name.
    QVERIFY(QDir(m_home.path() + "/Trash").removeRecursively());
}

void TestShellDelete::missingPathReported()
{
    makeTree(path("Disc"), {"here=h"});
    // Nothing is deleted when one of the paths is missing.
    QVERIFY(!DeleteFiles(0, path("Disc/here") + ';' + path("Disc/gone"), false, false));
    // The existing path comes first in the list, so a delete that went through it in order would
    // already have lost this file when it met the missing one.
    QVERIFY(present(path("Disc/here")));
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    QVERIFY2(shown[0].text.contains(path("Disc/gone")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(systemErrorText(ENOENT)), qPrintable(shown[0].text));
}

void TestShellDelete::undeletableReported()
{
    makeTree(path("Disc"), {"Editor/locked/file=f", "Editor/other=o"});
    // Removing an entry needs write permission on its folder, so protecting "locked" makes the
    // file inside undeletable.
    if (!makeReadOnly(path("Disc/Editor/locked")))
        QSKIP("this machine cannot make a folder read-only");
    const bool deleted = DeleteFiles(0, path("Disc/Editor"), false, false);
    // Restored before the checks, because a failing check returns at once and the temporary folder
    // could then not be removed.
    makeWritable(path("Disc/Editor/locked"));
    QVERIFY(!deleted);
    QVERIFY(present(path("Disc/Editor/locked/file")));
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    // The message names the file that resisted, not the folder passed in. Whether "other" survives
    // is left unchecked.
    QVERIFY2(shown[0].text.contains(path("Disc/Editor/locked/file")), qPrintable(shown[0].text));
}

void TestShellDelete::dotNamesRefused()
{
    makeTree(path("work"), {"keep=k"});
    const QString previous = QDir::currentPath();
    // Makes "." stand for the work folder, so a delete that did go ahead would hit the test's own
    // tree.
    QVERIFY(QDir::setCurrent(path("work")));
    const bool dot = DeleteFiles(0, ".", false, false);
    // Ends in "..", so it would mean work itself if the names were merely joined up. The folder
    // "sub" does not exist.
    const bool dotDot = DeleteFiles(0, path("work/sub/.."), false, false);
    // Put back before the checks, so that a failure does not leave later tests running in a
    // removed folder.
    QDir::setCurrent(previous);
    QVERIFY(!dot);
    QVERIFY(!dotDot);
    QCOMPARE(readBytes(path("work/keep")), QByteArray("k"));
    // One box for each of the two refused calls.
    QCOMPARE(MessageBoxes::takeShown().size(), 2);
}

QTEST_MAIN(TestShellDelete)
#include "tst_shell_delete.moc"
