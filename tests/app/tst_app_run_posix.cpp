// A system install on Linux: the program's folder is read-only, so each user's list and
// capacity are kept in $XDG_CONFIG_HOME/quenlo/. (Windows' %APPDATA% is tested in tests/windows.)
#include "app/startup.h"
#include "appdriver.h"
#include "apprunfolders.h"
#include "ui/messagebox.h"
#include "testsupport.h"
#include "wizard/page2target.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace quenlo;
using namespace quenlo::testing;

class TestAppRunPosix : public QObject, private AppRunFolders {
    Q_OBJECT
private slots:
    void init() { startRun(); }
    void cleanup()
    {
        qunsetenv("XDG_CONFIG_HOME");
        endRun();
    }

    void installedRunKeepsItsFilesPerUser();
};

void TestAppRunPosix::installedRunKeepsItsFilesPerUser()
{
    // A system install: the program's folder holds the shipped list and the launcher, read-only.
    writeBytes(app("list"), "Tools\r\n");
    makeFile(app("EXE/Autorun.exe"), "MZ launcher");
    makeFile(scratch("Games/Editor/editor.exe"), "editor");
    const QString disc = scratch("Disc");
    const QString user = scratch("config/quenlo/");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch("config")));
    if (!makeReadOnly(appDir()))
        QSKIP("cannot make a folder read-only here");

    auto windows = startQuenlo();
    TForm1 &form = *windows->form;
    form.show();
    QCOMPARE(form.page3->Cat->count(), 1);
    click(&form, "Next");
    form.page2->CrDir->setText(disc);
    form.page2->Size->setText("700");
    click(&form, "Next");
    addProgram(form, scratch("Games/Editor/editor.exe"), "Games");
    click(&form, "Next");
    click(&form, "Next");
    click(&form, "Finish");

    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(readBytes(user + "list"), QByteArray("Tools\r\nGames\r\n"));
    QCOMPARE(readBytes(user + "Size"), QByteArray("700\r\n"));
    QCOMPARE(readBytes(disc + "/Autorun.exe"), QByteArray("MZ launcher"));
    QCOMPARE(readBytes(app("list")), QByteArray("Tools\r\n"));
    QCOMPARE(QDir(appDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"list"});
}

QTEST_MAIN(TestAppRunPosix)
#include "tst_app_run_posix.moc"
