// The whole road in the real window: a new target folder, two programs added, Finish. The files
// it leaves are compared with fixed bytes, so the Linux and the Windows build (which runs this
// under wine) are held to the same output for the same input.
#include "testsupport.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace quenlo;
using namespace quenlo::testing;

class TestRoad : public QObject {
    Q_OBJECT
private slots:
    void twoProgramsAndFinish();
};

void TestRoad::twoProgramsAndFinish()
{
    WizardFixture f;
    const QByteArray launcher = randomBytes(40000, 9);
    makeFile(f.appDir() + "EXE/Autorun.exe", launcher);

    // A program folder with a sub-folder, and a single program file with a Cyrillic name. The
    // target folder and the first program are typed as a user types them ("\" on Windows), the
    // second program is named as the file dialog names it ("/" on Windows too).
    const QString editor = f.scratch("src/Editor");
    makeFile(editor + "/editor.exe", randomBytes(150000, 1));
    makeFile(editor + "/data/words.txt", QByteArray("a\r\nb\r\n"));
    makeFile(editor + "/empty.ini", QByteArray());
    const QString tool = f.scratch(QStringLiteral("src/Утилиты/утилита.exe"));
    makeFile(tool, randomBytes(3000, 2));

    const QString target = QDir::toNativeSeparators(f.scratch(QStringLiteral("Диск")));
    f.open("Games\r\n");
    f.reachPage3(target, "700");

    Page3Programs &p = *f.form().page3;
    p.FileDir->setText(QDir::toNativeSeparators(editor + "/editor.exe"));
    p.Name->setText("Editor");
    p.Cat->setEditText("Games");
    f.clickButton("Add");

    p.FileDir->setText(tool);
    p.Name->setText(QStringLiteral("Утилита"));
    p.Cat->setEditText(QStringLiteral("Сервис"));
    p.Serial->setChecked(true);
    p.Ser->setText("AB-12");
    f.clickButton("Add");

    // Neither Add asked or warned anything.
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    for (const MessageBoxes::Shown &box : shown)
        qWarning("%s", qPrintable(box.text));
    QVERIFY(shown.isEmpty());

    f.next();
    f.next();
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    QCOMPARE(closed.count(), 1);

    const QMap<QString, QByteArray> tree = contentsBelow(target);
    QCOMPARE(tree.keys(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt", "Games/Editor/data/words.txt",
                                       "Games/Editor/editor.exe", "Games/Editor/empty.ini",
                                       QStringLiteral("Сервис/Утилиты/утилита.exe")}));
    QCOMPARE(tree["Files.txt"], QByteArray("\xd3\xf2\xe8\xeb\xe8\xf2\xe0\r\n"
                                           "\t\xd1\xe5\xf0\xe2\xe8\xf1\\\xd3\xf2\xe8\xeb\xe8\xf2\xfb\\"
                                           "\xf3\xf2\xe8\xeb\xe8\xf2\xe0.exe\r\n"
                                           "\tAB-12\r\n"
                                           "Editor\r\n"
                                           "\tGames\\Editor\\editor.exe\r\n"
                                           "\tNo Serial\r\n"));
    QCOMPARE(tree["AutoRun.inf"], QByteArray("[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n"));
    QCOMPARE(tree["Autorun.exe"], launcher);
    QCOMPARE(tree["Games/Editor/editor.exe"], randomBytes(150000, 1));
    QCOMPARE(tree["Games/Editor/data/words.txt"], QByteArray("a\r\nb\r\n"));
    QCOMPARE(tree["Games/Editor/empty.ini"], QByteArray());
    QCOMPARE(tree[QStringLiteral("Сервис/Утилиты/утилита.exe")], randomBytes(3000, 2));
    // The category typed here joins the list beside the executable.
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray("Games\r\n\xd1\xe5\xf0\xe2\xe8\xf1\r\n"));
}

QTEST_MAIN(TestRoad)
#include "tst_road.moc"
