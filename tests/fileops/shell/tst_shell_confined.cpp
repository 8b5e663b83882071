// A copy confined below the target folder while someone with write access there swaps a folder
// on the way for a link: paused after its first file, so the swap does not depend on timing.
#include "ui/messagebox.h"
#include "base/tempfile.h"
#include "fileops/shell/copyengine.h"
#include "fileops/shell/messageprompts.h"
#include "fileops/shell/myunit.h"
#include "progress/progress.h"
#include "shellfixtures.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

class Recorder : public shell::Shell {
public:
    int fileOperation(shell::FileOperation &operation) override
    {
        last = operation;
        return 0;
    }
    qintptr execute(const shell::ExecuteRequest &) override { return 42; }
    shell::FileOperation last;
};

// Moves `folder` aside and puts a link to `to` in its place.
bool swapForLink(const QString &folder, const QString &to)
{
    return QFile::rename(folder, folder + ".moved") && QFile::link(to, folder);
}

} // namespace

class TestShellConfined : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageBoxes::setHeadless(true); }
    void init();

    void linkSwappedInDuringTheCopy_data();
    void linkSwappedInDuringTheCopy();
    void destinationOutsideOrThroughALinkRefused_data();
    void destinationOutsideOrThroughALinkRefused();
    void copyFilesBelowNamesTheFolder();

private:
    QString path(const QString &name) const { return m_scratch->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void TestShellConfined::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    // The program: its first file is copied before anything of its sub-folder.
    makeTree(path("src/Big"), {"a.bin=first", "sub/b.bin=second", "sub/c.bin=third"});
    // What a link put in the target leads to, with files of the same names.
    makeTree(path("outside"), {"Big/a.bin=precious", "b.bin=precious", "sub/b.bin=precious"});
    makeTree(path("Disc"), {"Files.txt=catalogue", "Games/Editor/editor.exe=editor"});
}

void TestShellConfined::linkSwappedInDuringTheCopy_data()
{
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("swapped"); // below the target, "*" for the new folder's temporary
    QTest::newRow("the category folder") << false << "Games";
    QTest::newRow("the new program folder, under its temporary name") << false << "*";
    QTest::newRow("a folder inside the new program folder") << false << "*/sub";
    QTest::newRow("merge: the category folder") << true << "Games";
    QTest::newRow("merge: the program folder") << true << "Games/Big";
    QTest::newRow("merge: a folder inside it") << true << "Games/Big/sub";
}

void TestShellConfined::linkSwappedInDuringTheCopy()
{
    QFETCH(bool, merge);
    QFETCH(QString, swapped);
    if (merge)
        makeTree(path("Disc/Games/Big"), {"sub/"});
    const auto outsideBefore = treeOf(QFile::encodeName(path("outside")));

    bool swappedIt = false;
    PausingProgress progress([&] {
        QString folder = path("Disc/" + swapped);
        if (swapped.startsWith('*'))
            folder = temporaryFolderIn(path("Disc/Games")) + swapped.mid(1);
        swappedIt = swapForLink(folder, path("outside"));
    });
    shell::MessagePrompts prompts;
    shell::CopyRequest request = copyRequest(path("src/Big"), path("Disc/Games/Big"));
    request.confinedTo = QFile::encodeName(path("Disc")).toStdString();
    const shell::Outcome outcome = shell::CopyEngine(prompts, progress, shell::CopyTuning{64 << 10, 1}).run(request);

    QVERIFY(swappedIt);
    QVERIFY(outcome.failed());
    QVERIFY2(outcome.message.contains("link"), qPrintable(outcome.message));
    // Nothing went through the link, and no file of the same name there was replaced.
    QCOMPARE(treeOf(QFile::encodeName(path("outside"))), outsideBefore);
    // A new folder's copy is gone, wherever its temporary was moved; a merge may leave whole
    // files in the folders it held, wherever those were moved.
    if (!merge) {
        const auto disc = treeOf(QFile::encodeName(path("Disc")));
        for (auto it = disc.begin(); it != disc.end(); ++it)
            QVERIFY2(it.value() != "file 644 first" && it.value() != "file 644 second", it.key().constData());
    }
}

void TestShellConfined::destinationOutsideOrThroughALinkRefused_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("link"); // made below the target before the copy, "" for none
    QTest::newRow("a category that is a link") << "Disc/Games/Big"
                                               << "Games";
    QTest::newRow("a missing category under a link") << "Disc/Link/New/Big"
                                                     << "Link";
    QTest::newRow("outside the target folder") << "outside/Big2"
                                               << "";
    QTest::newRow("out by ..") << "Disc/../outside/Big2"
                               << "";
}

void TestShellConfined::destinationOutsideOrThroughALinkRefused()
{
    QFETCH(QString, destination);
    QFETCH(QString, link);
    if (!link.isEmpty()) {
        QVERIFY(QDir(path("Disc/" + link)).removeRecursively());
        QVERIFY(QFile::link(path("outside"), path("Disc/" + link)));
    }
    const auto before = treeOf(QFile::encodeName(path("")));
    Progress progress;
    shell::MessagePrompts prompts;
    shell::CopyRequest request = copyRequest(path("src/Big"), path(destination));
    request.confinedTo = QFile::encodeName(path("Disc")).toStdString();
    const shell::Outcome outcome = shell::CopyEngine(prompts, progress).run(request);
    QVERIFY(outcome.failed());
    QVERIFY(!outcome.message.isEmpty());
    QCOMPARE(treeOf(QFile::encodeName(path(""))), before);
}

// The Add's call: the shell's record as CopyFiles fills it, and the folder that confines it.
void TestShellConfined::copyFilesBelowNamesTheFolder()
{
    Recorder recorder;
    shell::setShell(&recorder);
    QVERIFY(CopyFilesBelow(0, "/t/Disc", "/src/Big", "/t/Disc/Games/Big", false, false));
    shell::setShell(nullptr);
    const shell::FileOperation plain = copyOperation(0, "/src/Big", "/t/Disc/Games/Big", false, false);
    QCOMPARE(recorder.last.confinedTo, QString("/t/Disc"));
    QCOMPARE(recorder.last.pFrom, plain.pFrom);
    QCOMPARE(recorder.last.pTo, plain.pTo);
    QCOMPARE(recorder.last.fFlags, plain.fFlags);
}

QTEST_GUILESS_MAIN(TestShellConfined)
#include "tst_shell_confined.moc"
