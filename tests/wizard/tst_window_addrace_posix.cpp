// Add while someone with write access to the target folder swaps a folder of the copy's way for
// a link to a folder outside. The copy is paused after its first file's bytes, so the swap does
// not depend on timing; the real engine copies, confined to the target folder as Add asks.
#include "addfixture.h"
#include "base/paths.h"
#include "base/tempfile.h"
#include "catalogue/catalogue.h"
#include "fileops/shell/copyengine.h"
#include "fileops/shell/messageprompts.h"
#include "fileops/shell/pathlist.h"
#include "fileops/shell/shellcalls.h"
#include "progress/progress.h"
#include "shellfixtures.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// The desktop shell's copy without its windows: the record's paths and confining folder to the
// engine, which pauses once.
class PausingShell : public shell::Shell {
public:
    explicit PausingShell(std::function<void()> pause)
        : m_progress(std::move(pause))
    {}
    int fileOperation(shell::FileOperation &op) override
    {
        shell::CopyRequest request;
        for (const QString &path : shell::fromShellList(op.pFrom))
            request.sources.push_back(nativepath::encode(path));
        for (const QString &path : shell::fromShellList(op.pTo.value_or(QString())))
            request.destinations.push_back(nativepath::encode(path));
        request.confirm = false;
        request.confinedTo = nativepath::encode(op.confinedTo);
        confinedTo = op.confinedTo;
        shell::MessagePrompts prompts;
        const shell::Outcome outcome =
            shell::CopyEngine(prompts, m_progress, shell::CopyTuning{64 << 10, 1}).run(request);
        message = outcome.message;
        return outcome.code;
    }
    qintptr execute(const shell::ExecuteRequest &) override { return 0; }

    QString confinedTo;
    QString message;

private:
    PausingProgress m_progress;
};

} // namespace

class TestWindowAddRacePosix : public QObject {
    Q_OBJECT
private slots:
    void linkSwappedInDuringTheCopy_data();
    void linkSwappedInDuringTheCopy();
};

void TestWindowAddRacePosix::linkSwappedInDuringTheCopy_data()
{
    QTest::addColumn<QString>("swapped"); // below the target folder; "*" the program's temporary
    QTest::newRow("the category folder") << "Games";
    QTest::newRow("a folder inside the program folder") << "*/data";
}

void TestWindowAddRacePosix::linkSwappedInDuringTheCopy()
{
    QFETCH(QString, swapped);
    AddFixture f;
    makeFile(f.target + "/Games/Chess/chess.exe", QByteArray("chess"));
    // What the link leads to holds files of the copy's names, which must stay as they are.
    const QString outside = f.scratch("outside");
    makeFile(outside + "/Editor/editor.exe", QByteArray("precious"));
    makeFile(outside + "/level1.dat", QByteArray("precious"));
    const auto outsideBefore = treeOf(QFile::encodeName(outside));

    bool swappedIt = false;
    PausingShell shell([&] {
        QString folder = f.target + "/" + swapped;
        if (swapped.startsWith('*'))
            folder = temporaryFolderIn(f.target + "/Games") + swapped.mid(1);
        swappedIt = QFile::rename(folder, folder + ".moved") && QFile::link(outside, folder);
    });
    shell::setShell(&shell);
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    shell::setShell(nullptr);

    QVERIFY(swappedIt);
    QCOMPARE(shell.confinedTo, f.target);
    QVERIFY2(shell.message.contains("link"), qPrintable(shell.message));
    // No record of files that did not arrive, nothing through the link, no part of the copy left.
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(treeOf(QFile::encodeName(outside)), outsideBefore);
    const auto disc = treeOf(QFile::encodeName(f.target));
    for (auto it = disc.begin(); it != disc.end(); ++it)
        QVERIFY2(!it.key().contains("editor.exe") && !it.key().contains("level1.dat"), it.key().constData());
    QCOMPARE(f.p->FileDir->text(), f.source + "/editor.exe"); // kept for another try
}

QTEST_MAIN(TestWindowAddRacePosix)
#include "tst_window_addrace_posix.moc"
