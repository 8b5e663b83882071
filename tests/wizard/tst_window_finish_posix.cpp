// Finishing: the cases the Windows build leaves out. A link at one of the files Finish writes can
// only be made here; a target folder removed under the window cannot be under wine (below).
#include "finishfixture.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quenlo;
using namespace quenlo::testing;

class TestWindowFinishPosix : public QObject {
    Q_OBJECT
private slots:
    void linkAtAFileIsReplacedNotFollowed_data();
    void linkAtAFileIsReplacedNotFollowed();
    void catalogueNotCreatableEndsBeforeAnyCopy();
    void finishAgainAfterTheCauseIsMended();
};

void TestWindowFinishPosix::linkAtAFileIsReplacedNotFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("Files.txt") << "Files.txt" << QByteArray("Editor\r\n");
    QTest::newRow("AutoRun.inf") << "AutoRun.inf" << kAutoRunInf;
    QTest::newRow("Autorun.exe") << "Autorun.exe" << QByteArray("MZ launcher");
    QTest::newRow("Icon.ico") << "Icon.ico" << QByteArray("icon bytes");
}

void TestWindowFinishPosix::linkAtAFileIsReplacedNotFollowed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    FinishFixture f;
    const QString outside = f.scratch("outside");
    QVERIFY(QDir().mkpath(outside));
    writeBytes(outside + "/notes.txt", "precious user notes");
    // What a clean-up in the link target's folder would have taken.
    writeBytes(outside + "/.notes.txt.abc", "mine");
    writeBytes(outside + "/.notes.txt.quenlo-0123456789abcdef.tmp", "mine too");
    QVERIFY(QFile::link(outside + "/notes.txt", f.target + "/" + name));
    f.finishWithIcon();

    QCOMPARE(readBytes(outside + "/notes.txt"), QByteArray("precious user notes"));
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".notes.txt.abc", ".notes.txt.quenlo-0123456789abcdef.tmp", "notes.txt"}));
    QCOMPARE(readBytes(outside + "/.notes.txt.abc"), QByteArray("mine"));
    const QFileInfo there(f.target + "/" + name);
    QVERIFY(!there.isSymLink());
    QVERIFY(there.isFile());
    QCOMPARE(readBytes(there.filePath()), written);
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt", "Icon.ico"}));
}

// The target folder removed under the window. wine keeps a removed folder, files can still be
// made in it, until its last handle closes, and the window holds its target folder open.
void TestWindowFinishPosix::catalogueNotCreatableEndsBeforeAnyCopy()
{
    FinishFixture f;
    QVERIFY(QDir(f.target).removeRecursively());
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QVERIFY2(shown[0].text.startsWith(
                 QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(f.target + "/Files.txt"))),
             qPrintable(shown[0].text));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.page(), 5);
    QVERIFY(!QFileInfo::exists(f.target));
}

void TestWindowFinishPosix::finishAgainAfterTheCauseIsMended()
{
    FinishFixture f;
    QVERIFY(QDir(f.target).removeRecursively());
    f.clickButton("Finish");
    QCOMPARE(MessageBoxes::takeShown().size(), 1);
    QVERIFY(QDir().mkpath(f.target));
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt"}));
}

QTEST_MAIN(TestWindowFinishPosix)
#include "tst_window_finish_posix.moc"
