// Opening on Linux: the folder of the file to start, and the desktop shell, which opens only
// what exists.
#include "fileops/shell/desktopshell.h"
#include "fileops/shell/messageprompts.h"
#include "fileops/shell/myunit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::shell;

namespace {

// Checks how a start request gets its folder and what the desktop shell does with such a request.
// The prompts refuse whatever they are asked, and the opener is a lambda that records URLs, so no
// real program starts. The second test walks one shell through a missing path, an existing one and
// an opener that refuses, reading the result codes by the rule that values above 32 mean success.
class NoPrompts : public Prompts {
public:
    ReplaceAnswer confirmReplace(const QString &) override { return ReplaceAnswer::CancelAll; }
    bool confirmDelete(const QStringList &, bool) override { return false; }
    void showError(const QString &) override {}
};

} // namespace

class TestShellMyUnitPosix : public QObject {
    Q_OBJECT
private slots:
    void executeDirectory_data();
    void executeDirectory();
    void executeOpensExistingPathsOnly();
};

// The directory is the path up to and including its last slash: "/media/Disc" gives "/media/",
// while "/media/Disc/" already ends in one and stays whole.
void TestShellMyUnitPosix::executeDirectory_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("directory");
    QTest::newRow("folder below the root") << "/Disc"
                                           << "/";
    QTest::newRow("deeper folder") << "/media/Disc"
                                   << "/media/";
    QTest::newRow("trailing slash") << "/media/Disc/"
                                    << "/media/Disc/";
}

void TestShellMyUnitPosix::executeDirectory()
{
    QFETCH(QString, file);
    QFETCH(QString, directory);
    const ExecuteRequest request = quenlo::executeRequest(file, QString());
    QCOMPARE(request.file, file);
    QCOMPARE(request.directory, directory);
}

void TestShellMyUnitPosix::executeOpensExistingPathsOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NoPrompts prompts;
    QList<QUrl> opened;
    bool openerAccepts = true;
    // The lambda captures by reference, so changing openerAccepts later changes the answer of this
    // same shell.
    DesktopShell desktop(prompts, [&](const QUrl &url) {
        opened.append(url);
        return openerAccepts;
    });

    ExecuteRequest request = quenlo::executeRequest(dir.path() + "/missing", QString());
    // Code 2 is "file not found" on Windows; the opener must not have been called for it.
    QCOMPARE(desktop.execute(request), qintptr(2));
    QVERIFY(opened.isEmpty());

    request = quenlo::executeRequest(dir.path(), QString());
    QVERIFY(desktop.execute(request) > 32);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});

    openerAccepts = false;
    // The path still exists, so this failure can come from the opener's refusal alone.
    QVERIFY(desktop.execute(request) <= 32);
}

QTEST_MAIN(TestShellMyUnitPosix)
#include "tst_shell_myunit_posix.moc"
