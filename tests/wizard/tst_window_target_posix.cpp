// Page 2: the cases the Windows build leaves out, which only this build can set up: names that
// are not UTF-8, the folder lock held by a stopped process, and links in a folder prepared earlier.
#include "catalogue/catalogue.h"
#include "preparedfolder.h"
#include "stoppedprocess.h"
#include "testsupport.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <sys/stat.h>

using namespace quenlo;
using namespace quenlo::testing;

class TestWindowTargetPosix : public QObject {
    Q_OBJECT
private slots:
    void targetNameNotUtf8Refused();
    void secondWindowOnTheSameFolderRefused();
    void reopeningPassesLinksBy();
};

void TestWindowTargetPosix::targetNameNotUtf8Refused()
{
    WizardFixture f;
    // A folder from an old archive, its name in Windows-1251 ("Диск"), as the picker shows it.
    const QByteArray raw = QFile::encodeName(f.scratch("")) + "/\xc4\xe8\xf1\xea";
    QVERIFY(::mkdir(raw.constData(), 0777) == 0);
    // QTemporaryDir cannot name it to remove it.
    const auto removed = qScopeGuard([&] { ::rmdir(raw.constData()); });
    TForm1 &form = f.open();
    f.next();
    form.page2->Browse->click();
    form.page2->Size->setText("700");
    form.page2->BrDir->setText(QFile::decodeName(raw));
    QVERIFY(form.page2->BrDir->text().contains(QChar::ReplacementCharacter));
    f.next();
    QCOMPARE(f.page(), 2);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("UTF-8"), qPrintable(shown[0].text));
    QVERIFY(form.targetDir().isEmpty());
}

void TestWindowTargetPosix::secondWindowOnTheSameFolderRefused()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    QVERIFY(QDir().mkpath(disc));
    makeFile(disc + "/Files.txt", kPreparedCatalogue);
    {
        StoppedProcess other({"lock", disc});
        QVERIFY(other.stopped());
        f.next();
        form.page2->CrDir->setText(disc);
        form.page2->Size->setText("700");
        f.next();
        QCOMPARE(f.page(), 2);
        QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Папка «%1» уже открыта в другом окне Quenlo.").arg(disc)),
                 qPrintable(shown[0].text));
        // The picker's Open does not load it either.
        form.LoadPreparedFolder(disc + "/Files.txt");
        QCOMPARE(form.page3->catalogue->rowCount(), 0);
        shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("уже открыта в другом окне Quenlo")), qPrintable(shown[0].text));
    }
    // Once the other has gone, the folder is this window's, and no other process gets it.
    f.next();
    QCOMPARE(f.page(), 3);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    StoppedProcess another({"lock", disc});
    QVERIFY(!another.stopped());
}

// Never listed, never entered: a link leading out, and one up by "..", while Yes deletes what is
// unlisted.
void TestWindowTargetPosix::reopeningPassesLinksBy()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    makePreparedFolder(disc);
    makeFile(f.scratch("outside/Keep/mine.txt"), "the user's");
    QVERIFY(QFile::link(f.scratch("outside"), disc + "/Games/Out"));
    QVERIFY(QFile::link("..", disc + "/Games/Up"));

    MessageBoxes::queueAnswer(MsgAnswer::Yes);
    form.LoadPreparedFolder(disc + "/Files.txt");
    QCOMPARE(form.page3->catalogue->rowCount(), 2);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("На диске есть папки, которых нет в каталоге:\nGames/Big\n")),
             qPrintable(shown[0].text));
    QVERIFY2(!shown[0].text.contains("Out") && !shown[0].text.contains("Up"), qPrintable(shown[0].text));
    QVERIFY(!QFileInfo::exists(disc + "/Games/Big"));
    QVERIFY(QFileInfo(disc + "/Games/Out").isSymLink());
    QVERIFY(QFileInfo(disc + "/Games/Up").isSymLink());
    QCOMPARE(readBytes(f.scratch("outside/Keep/mine.txt")), QByteArray("the user's"));
}

QTEST_MAIN(TestWindowTargetPosix)
#include "tst_window_target_posix.moc"
