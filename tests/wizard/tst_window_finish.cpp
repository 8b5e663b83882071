// Pages 4 and 5 and the finishing step: what goes into the target folder, byte for byte.
#include "catalogue/catalogue.h"
#include "fileops/shell/shellcalls.h"
#include "finishfixture.h"
#include "testsupport.h"
#include "wizard/filedialogs.h"
#include "wizard/page3programs.h"
#include "wizard/page4options.h"
#include "wizard/page5finish.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace quenlo;
using namespace quenlo::testing;

// Clicks through the wizard's options and finish pages and compares the target folder, the message
// boxes and the window's state with what is expected. Every test builds its own FinishFixture,
// which opens on page 5 with a target folder ready, so tests that change options go back() first
// and next() again before Finish. Answers for file dialogs and message boxes are set before the
// click that needs them, and takeShown() collects the boxes afterwards. The slots ending in _data
// supply the rows for the slot of the same name.
class TestWindowFinish : public QObject {
    Q_OBJECT
private slots:
    void pagesAsDesigned();
    void iconButtonFollowsCheckBox();
    void everythingChecked();
    void allUncheckedWritesOnlyAutoRunInf();
    void iconCheckedButNoneChosen();
    void iconChosenThenUnchecked();
    void existingLauncherAndIconKept();
    void launcherMissingIsNotReported();
    void failedCopyIsReported_data();
    void failedCopyIsReported();
    void readOnlyAutoRunInf();
    void folderButtonOpensTarget_data();
    void folderButtonOpensTarget();
    void closingAsksToWriteCatalogue_data();
    void closingAsksToWriteCatalogue();
    void closingAfterFinishAsksNothing();
    void failedWriteOnClosingKeepsWindow();
    void leftoversGoUserFilesStay();
};

void TestWindowFinish::pagesAsDesigned()
{
    FinishFixture f;
    Page4Options &p = *f.p4;
    QCOMPARE(p.TXT->text(), QStringLiteral("Создать файл TXT (рекомендуется)"));
    QCOMPARE(p.AutoRun->text(), QStringLiteral("Копировать файл AutoRun.exe (рекомендуется)"));
    QCOMPARE(p.Ico->text(), QStringLiteral("Выбрать файл значка для автозапуска"));
    // Other tests build on these defaults. Two clicks, on TXT and AutoRun, are enough to switch
    // everything off, and one click on Ico switches the icon on.
    QVERIFY(p.TXT->isChecked() && p.AutoRun->isChecked() && !p.Ico->isChecked());
    QVERIFY(!p.Button1->isEnabled());
    QCOMPARE(p.Button1->geometry(), QRect(248, 126, 75, 22));
    const QStringList lines = f.form().page5->Memo2->toPlainText().split(u'\n');
    // Nine lines are three texts, at 0, 4 and 8, with three empty lines between each pair.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("Благодарим вас за использование нашей программы!"));
    QCOMPARE(lines[4], QStringLiteral("Нажмите кнопку \"Папка\" для просмотра содержимого папки."));
    QCOMPARE(lines[8],
             QStringLiteral(
                 "Нажмите кнопку \"Готово\" для завершения, если вы хотите что-нибудь исправить нажмите \"Назад\"."));
    for (int i : {1, 2, 3, 5, 6, 7})
        QVERIFY(lines[i].isEmpty());
    QCOMPARE(f.form().page5->Folder->text(), QStringLiteral("Папка"));
    QVERIFY(!f.form().page5->Folder->icon().isNull());
}

void TestWindowFinish::iconButtonFollowsCheckBox()
{
    FinishFixture f;
    f.back();
    // click() toggles, so this first click checks the box and the one near the end unchecks it
    // again.
    f.p4->Ico->click();
    QVERIFY(f.p4->Button1->isEnabled());
    FileOpenDialog::setNextAnswer(f.scratch("disc.ico"));
    f.clickButton("Button1");
    QCOMPARE(f.p4->OpenIco->fileName(), f.scratch("disc.ico"));
    FileOpenDialog::setNextAnswer(std::nullopt); // cancelled: the choice stays
    f.clickButton("Button1");
    QCOMPARE(f.p4->OpenIco->fileName(), f.scratch("disc.ico"));
    f.p4->Ico->click();
    QVERIFY(!f.p4->Button1->isEnabled());
    // Unchecking disables the button but does not forget the file. The name alone therefore cannot
    // tell whether an icon is wanted.
    QCOMPARE(f.p4->OpenIco->fileName(), f.scratch("disc.ico"));
}

void TestWindowFinish::everythingChecked()
{
    FinishFixture f;
    f.finishWithIcon();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    // The whole listing is compared, so a stray file left behind by saving or copying fails the
    // test as surely as a missing one.
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt", "Icon.ico"}));
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
    // The length is spelt out beside the comparison because kAutoRunInf is shared by many checks.
    // If the constant were changed together with the code, the line above would still pass and
    // this one would not.
    QCOMPARE(readBytes(f.target + "/AutoRun.inf").size(), 44);
    QCOMPARE(readBytes(f.target + "/Files.txt"), QByteArray("Editor\r\n"));
    QCOMPARE(readBytes(f.target + "/Autorun.exe"), QByteArray("MZ launcher"));
    QCOMPARE(readBytes(f.target + "/Icon.ico"), QByteArray("icon bytes"));
    // The list in the program folder holds different text from Files.txt, so writing one catalogue
    // in place of the other would show here.
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray("Games\r\n"));
}

// AutoRun.inf has no check box of its own. It is written even with all three off, and with the
// same bytes as when everything is checked.
void TestWindowFinish::allUncheckedWritesOnlyAutoRunInf()
{
    FinishFixture f;
    f.back();
    f.p4->TXT->click();
    f.p4->AutoRun->click();
    f.next();
    f.clickButton("Finish");
    QCOMPARE(f.targetFiles(), QStringList{"AutoRun.inf"});
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
}

// A checked box without a chosen file counts as no icon. Finish neither warns nor creates
// Icon.ico, and AutoRun.inf keeps its usual text.
void TestWindowFinish::iconCheckedButNoneChosen()
{
    FinishFixture f;
    f.back();
    f.p4->Ico->click();
    f.next();
    f.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(f.target + "/Icon.ico"));
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
}

void TestWindowFinish::iconChosenThenUnchecked()
{
    FinishFixture f;
    f.back();
    f.p4->Ico->click();
    FileOpenDialog::setNextAnswer(f.scratch("disc.ico"));
    f.clickButton("Button1");
    // The file name outlives this second click, so the missing Icon.ico below proves that Finish
    // goes by the check box and not by the name.
    f.p4->Ico->click();
    f.next();
    f.clickButton("Finish");
    QVERIFY(!QFileInfo::exists(f.target + "/Icon.ico"));
}

// Files already in the target win over the copies. The older contents differ from the sources' "MZ
// launcher" and "icon bytes", so an overwrite could not go unnoticed. AutoRun.inf is written all
// the same.
void TestWindowFinish::existingLauncherAndIconKept()
{
    FinishFixture f;
    writeBytes(f.target + "/Autorun.exe", "older launcher");
    writeBytes(f.target + "/Icon.ico", "older icon");
    f.back();
    f.p4->Ico->click();
    FileOpenDialog::setNextAnswer(f.scratch("disc.ico"));
    f.clickButton("Button1");
    f.next();
    f.clickButton("Finish");
    QCOMPARE(readBytes(f.target + "/Autorun.exe"), QByteArray("older launcher"));
    QCOMPARE(readBytes(f.target + "/Icon.ico"), QByteArray("older icon"));
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
}

void TestWindowFinish::launcherMissingIsNotReported()
{
    // Without a launcher to copy, Finish succeeds quietly and closes, though the AutoRun box is
    // still checked. This differs from a launcher that is there but cannot be read, which
    // failedCopyIsReported covers.
    FinishFixture f(false);
    // The spy has to exist before the click, as it counts only signals sent after it was made.
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Files.txt"}));
}

void TestWindowFinish::failedCopyIsReported_data()
{
    QTest::addColumn<bool>("launcher"); // else the icon
    // The system's reason comes between them.
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");
    // Qt Test stores a plain string literal in the row as a QString, which is why these fit the
    // QString columns without a conversion.
    QTest::newRow("the launcher") << true << "Файл Autorun.exe не записан в целевую папку: "
                                  << ". Диск не будет запускаться сам.";
    QTest::newRow("the icon") << false << "Файл Icon.ico не записан в целевую папку: "
                              << ". Диск будет показан без своего значка.";
}

// A launcher or icon that cannot be read or written is not skipped in silence: the user hears
// why, everything else is written, and the window stays for another Finish.
void TestWindowFinish::failedCopyIsReported()
{
    QFETCH(bool, launcher);
    QFETCH(QString, starts);
    QFETCH(QString, ends);
    FinishFixture f;
    // What cannot be copied: a folder where the file should be.
    const QString source = launcher ? f.appDir() + "EXE/Autorun.exe" : f.scratch("disc.ico");
    // The file must go first, since a folder cannot be made under a name that a file holds. The
    // folder then exists but does not open as a file, so the source is not simply missing, a case
    // that passes without a message.
    QVERIFY(QFile::remove(source));
    QVERIFY(QDir().mkpath(source));
    f.back();
    f.p4->Ico->click();
    FileOpenDialog::setNextAnswer(f.scratch("disc.ico"));
    f.clickButton("Button1");
    f.next();
    // One spy covers both clicks on Finish, so its count goes from 0 after the failed one to 1
    // after the second.
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MsgKind::Warning);
    // The text must be longer than its two fixed parts together, otherwise the system's reason
    // between them would be empty.
    QVERIFY2(shown[0].text.startsWith(starts) && shown[0].text.endsWith(ends)
                 && shown[0].text.size() > starts.size() + ends.size(),
             qPrintable(shown[0].text));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.page(), 5);
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
    QCOMPARE(readBytes(f.target + "/Files.txt"), QByteArray("Editor\r\n"));
    // Only the file that failed is absent. In the launcher row Autorun.exe is missing and Icon.ico
    // is there, so a failed launcher does not stop the icon; the icon row is the reverse.
    QCOMPARE(QFileInfo::exists(f.target + "/Autorun.exe"), !launcher);
    QCOMPARE(QFileInfo::exists(f.target + "/Icon.ico"), launcher);

    // Mended: Finish again copies what is missing and closes.
    QVERIFY(QDir(source).removeRecursively());
    writeBytes(source, launcher ? "MZ launcher" : "icon bytes");
    f.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(closed.count(), 1);
    // The files from the first Finish are no obstacle to the second, which ends with the same four
    // names as an undisturbed run.
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt", "Icon.ico"}));
}

void TestWindowFinish::readOnlyAutoRunInf()
{
    FinishFixture f;
    writeBytes(f.target + "/AutoRun.inf", "[autorun]\r\n");
    // Read permission alone takes away the right to write, so Finish finds the file but may not
    // change it.
    QFile::setPermissions(f.target + "/AutoRun.inf", QFile::ReadOwner);
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("File access denied."));
    // A failure here keeps the window open, as a failed copy does, so the user can try again.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), QByteArray("[autorun]\r\n"));
    // What came before stays.
    QCOMPARE(readBytes(f.target + "/Files.txt"), QByteArray("Editor\r\n"));
    // Finding the catalogue and the launcher in place shows that AutoRun.inf is written after
    // them. Moving it earlier would change what a failure leaves behind.
    QCOMPARE(readBytes(f.target + "/Autorun.exe"), QByteArray("MZ launcher"));
}

// The two results lie on either side of 32, above which ShellExecute on Windows reports success.
// So 42 must pass without a word and 31 must bring a warning.
void TestWindowFinish::folderButtonOpensTarget_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("told");
    QTest::newRow("opened") << 42 << false;
    QTest::newRow("no file manager") << 31 << true;
}

void TestWindowFinish::folderButtonOpensTarget()
{
    QFETCH(int, result);
    QFETCH(bool, told);
    FinishFixture f;
    // Stands in for the system shell so that no file manager opens. It keeps a copy of each
    // request for checking after the click and returns whatever result the row asks for.
    struct RecordingShell : shell::Shell {
        QList<shell::ExecuteRequest> requests;
        qintptr answer = 42;
        int fileOperation(shell::FileOperation &) override { return 0; }
        qintptr execute(const shell::ExecuteRequest &request) override
        {
            requests << request;
            return answer;
        }
    } recorder;
    recorder.answer = result;
    shell::setShell(&recorder);
    f.clickButton("Folder");
    // The recorder lives on this function's stack, so it is unhooked before anything else. The
    // checks below return early when they fail and would otherwise leave the program pointing at a
    // dead object.
    shell::setShell(nullptr);
    QCOMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests[0].file, f.target);
    QVERIFY(recorder.requests[0].parameters.isEmpty());
    // The request names the folder and nothing more, neither parameters nor an operation.
    QVERIFY(!recorder.requests[0].operation.has_value());
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(shown[0].kind, MsgKind::Warning);
        QVERIFY2(shown[0].text.contains(QStringLiteral("файловый менеджер")), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.endsWith(f.target), qPrintable(shown[0].text));
    }
}

// Each row gives the state of Files.txt and the catalogue, then the expected question and outcome.
// An answer of -1 means that no question is expected, so none is queued.
void TestWindowFinish::closingAsksToWriteCatalogue_data()
{
    QTest::addColumn<QByteArray>("before"); // Files.txt before closing; "-" for none
    QTest::addColumn<bool>("emptyCatalogue");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("after"); // "-" for none
    // The answers are stored as int so that -1 fits in the same column.
    const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No), cancel = int(MsgAnswer::Cancel);
    QTest::newRow("none, yes writes") << QByteArray("-") << false << yes << true << true << QByteArray("Editor\r\n");
    QTest::newRow("none, no closes") << QByteArray("-") << false << no << true << true << QByteArray("-");
    QTest::newRow("none, cancel stays") << QByteArray("-") << false << cancel << true << false << QByteArray("-");
    QTest::newRow("older, yes writes") << QByteArray("Old\r\n\tA\\a.exe\r\n") << false << yes << true << true
                                       << QByteArray("Editor\r\n");
    QTest::newRow("older, no keeps it") << QByteArray("Old\r\n") << false << no << true << true << QByteArray("Old\r\n");
    // The second line jumps from no tab to two. Although the file starts with the very entry in
    // the catalogue, it does not count as saved, so the user is asked.
    QTest::newRow("level error counts as older")
        << QByteArray("Editor\r\n\t\tx\r\n") << false << cancel << true << false << QByteArray("Editor\r\n\t\tx\r\n");
    // The same entries in other line ends are saved already.
    QTest::newRow("same, LF") << QByteArray("Editor\n") << false << -1 << false << true << QByteArray("Editor\n");
    // An empty catalogue has nothing to lose, so the window closes without a question and without
    // creating an empty Files.txt.
    QTest::newRow("nothing to save") << QByteArray("-") << true << -1 << false << true << QByteArray("-");
}

void TestWindowFinish::closingAsksToWriteCatalogue()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, emptyCatalogue);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(QByteArray, after);
    FinishFixture f;
    const QString file = f.target + "/Files.txt";
    if (before != "-")
        writeBytes(file, before);
    if (emptyCatalogue)
        f.form().page3->catalogue->clear();
    // Throws away boxes recorded so far, so that the count below covers closing alone.
    MessageBoxes::takeShown();
    if (answer >= 0)
        MessageBoxes::queueAnswer(MsgAnswer(answer));
    QSignalSpy closedSpy(&f.form(), &TForm1::closed);

    f.form().close();

    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(shown[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(shown[0].kind, MsgKind::Warning);
        QVERIFY2(shown[0].text.endsWith(QStringLiteral("Записать Files.txt сейчас?")), qPrintable(shown[0].text));
    }
    QCOMPARE(closedSpy.size(), closed ? 1 : 0);
    // Only Cancel keeps the window in these rows. Yes and No both let it close, with or without
    // writing.
    QCOMPARE(f.form().isVisible(), !closed);
    if (after == "-")
        QVERIFY(!QFileInfo::exists(file));
    else
        QCOMPARE(readBytes(file), after);
    // Only Finish writes the rest.
    QVERIFY(!QFileInfo::exists(f.target + "/AutoRun.inf"));
}

void TestWindowFinish::closingAfterFinishAsksNothing()
{
    // Finish without the catalogue: the user chose not to write Files.txt.
    FinishFixture f;
    // The box is changed directly, without going back to page 4, so Finish on page 5 must read its
    // state at the click.
    f.p4->TXT->setChecked(false);
    MessageBoxes::takeShown();
    QSignalSpy closedSpy(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    QCOMPARE(closedSpy.size(), 1);
    // With Files.txt absent, closing by hand would bring the question, as in the rows starting
    // "none". After Finish the same folder must close silently.
    QCOMPARE(MessageBoxes::takeShown().size(), 0);
    QVERIFY(!QFileInfo::exists(f.target + "/Files.txt"));
}

void TestWindowFinish::failedWriteOnClosingKeepsWindow()
{
    FinishFixture f;
    // A folder where Files.txt should go: the write fails.
    QVERIFY(QDir().mkpath(f.target + "/Files.txt"));
    MessageBoxes::takeShown();
    MessageBoxes::queueAnswer(MsgAnswer::Yes);
    QSignalSpy closedSpy(&f.form(), &TForm1::closed);
    f.form().close();
    const auto shown = MessageBoxes::takeShown();
    // The first box is the question, answered Yes, and the second is the error from the write that
    // followed.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1].errorDisplay);
    QVERIFY2(shown[1].text.contains("Files.txt"), qPrintable(shown[1].text));
    // A Yes that could not be carried out must not close the window, or the catalogue would be
    // lost.
    QCOMPARE(closedSpy.size(), 0);
    QVERIFY(f.form().isVisible());
}

void TestWindowFinish::leftoversGoUserFilesStay()
{
    FinishFixture f;
    // These resemble the leftovers in beginning with a dot and a written file's name, but lack the
    // ".quenlo-", sixteen hex digits and ".tmp" ending. A looser pattern in the clean-up would
    // delete them.
    const QStringList mine{".Files.txt.bak", ".Files.txt.v1", ".AutoRun.inf.old"};
    for (const QString &name : mine)
        writeBytes(f.target + "/" + name, "user's");
    // As killed saves and copies left them.
    for (const QString &name :
         QStringList{".Files.txt.quenlo-00000000deadbeef.tmp", ".Autorun.exe.quenlo-0123456789abcdef.tmp",
                     ".Icon.ico.quenlo-fedcba9876543210.tmp"})
        writeBytes(f.target + "/" + name, QByteArray(5000, 'x'));
    f.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    // The listing includes hidden names, so a surviving leftover would appear. The icon's leftover
    // is gone too, although the icon box is off and no Icon.ico is written.
    QCOMPARE(f.targetFiles(), (QStringList{".AutoRun.inf.old", ".Files.txt.bak", ".Files.txt.v1", "AutoRun.inf",
                                           "Autorun.exe", "Files.txt"}));
    for (const QString &name : mine)
        QCOMPARE(readBytes(f.target + "/" + name), QByteArray("user's"));
}

// The include after this line brings in the moc code, needed because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(TestWindowFinish)
#include "tst_window_finish.moc"
