// The message boxes: a real box answers as the seam does, and the error display's full stop.
#include "ui/guard.h"
#include "ui/messagebox.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace quenlo;
using namespace quenlo::testing;

// Tests of real windows arm whenModalShown before the call that opens the box, because that call
// returns only once the box is closed. The others use the recording and the queued answers of
// MessageBoxes instead.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and again before each data row, so the rows
    // start alike.
    void init() { MessageBoxes::reset(); }
    void realBoxAnswers_data();
    void realBoxAnswers();
    void realBoxShowsCaptionAndButtons();
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsRaisedError();
    void queuedAnswersComeInOrder();
    void longTextWrapsOnScreen_data();
    void longTextWrapsOnScreen();
};

// An action is a key, "close", or else the object name of the button to click, so "&No" and
// "Cancel" must match those names exactly.
void TestMessageBox::realBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("defaultAnswer");
    const int ok = int(MsgButtons::Ok), yesNo = int(MsgButtons::YesNo);
    QTest::newRow("ok enter") << ok << "enter" << int(MsgAnswer::Ok) << int(MsgAnswer::Yes);
    QTest::newRow("ok escape") << ok << "escape" << int(MsgAnswer::Ok) << int(MsgAnswer::Yes);
    QTest::newRow("ok space") << ok << "space" << int(MsgAnswer::Ok) << int(MsgAnswer::Yes);
    // Closing the window answers Cancel even where no Cancel button exists, while Escape on the
    // same box answers Ok.
    QTest::newRow("ok closed") << ok << "close" << int(MsgAnswer::Cancel) << int(MsgAnswer::Yes);
    QTest::newRow("yesno enter") << yesNo << "enter" << int(MsgAnswer::Yes) << int(MsgAnswer::Yes);
    QTest::newRow("yesno escape") << yesNo << "escape" << int(MsgAnswer::No) << int(MsgAnswer::Yes);
    QTest::newRow("yesno click no") << yesNo << "&No" << int(MsgAnswer::No) << int(MsgAnswer::Yes);
    QTest::newRow("yesno alt+n") << yesNo << "alt+n" << int(MsgAnswer::No) << int(MsgAnswer::Yes);
    QTest::newRow("yesno closed") << yesNo << "close" << int(MsgAnswer::Cancel) << int(MsgAnswer::Yes);
    const int yesNoCancel = int(MsgButtons::YesNoCancel);
    QTest::newRow("yesnocancel enter") << yesNoCancel << "enter" << int(MsgAnswer::Yes) << int(MsgAnswer::Yes);
    // Escape takes Cancel when the box offers it; with only Yes and No it answers No.
    QTest::newRow("yesnocancel escape") << yesNoCancel << "escape" << int(MsgAnswer::Cancel) << int(MsgAnswer::Yes);
    QTest::newRow("yesnocancel click no") << yesNoCancel << "&No" << int(MsgAnswer::No) << int(MsgAnswer::Yes);
    QTest::newRow("yesnocancel click cancel") << yesNoCancel << "Cancel" << int(MsgAnswer::Cancel) << int(MsgAnswer::Yes);
    // A question whose Yes cannot be undone: Enter and Space answer No, Yes must be chosen.
    QTest::newRow("no first: enter") << yesNo << "enter" << int(MsgAnswer::No) << int(MsgAnswer::No);
    QTest::newRow("no first: space") << yesNo << "space" << int(MsgAnswer::No) << int(MsgAnswer::No);
    QTest::newRow("no first: click yes") << yesNo << "&Yes" << int(MsgAnswer::Yes) << int(MsgAnswer::No);
    QTest::newRow("no first: escape") << yesNo << "escape" << int(MsgAnswer::No) << int(MsgAnswer::No);
}

void TestMessageBox::realBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(int, defaultAnswer);
    // The action is captured by value since the timer keeps its own copy of the function. Enter,
    // Escape and Space go to the focused widget, as a user's keys would; Alt+N goes to the box, to
    // be resolved as a shortcut.
    whenModalShown<QDialog>([action](QDialog *box) {
        if (action == "enter")
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        else if (action == "escape")
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        else if (action == "space")
            QTest::keyClick(box->focusWidget(), Qt::Key_Space);
        else if (action == "alt+n")
            QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
        else if (action == "close")
            box->close();
        else
            box->findChild<QPushButton *>(action)->click();
    });
    // Enums travel as int because the data columns are declared as int, and are cast back for the
    // call.
    QCOMPARE(int(MessageDlg("Текст", MsgKind::Warning, MsgButtons(buttons), MsgAnswer(defaultAnswer))), answer);
}

void TestMessageBox::realBoxShowsCaptionAndButtons()
{
    QString caption, text;
    QStringList buttons;
    // Capturing locals by reference works because the box is answered while ShowErrorDisplay is
    // still running below.
    whenModalShown<QDialog>([&](QDialog *box) {
        caption = box->windowTitle();
        text = box->findChild<QTextEdit *>("text")->toPlainText();
        // A "*" marks the default button, so one list checks the labels, their order and the
        // default together.
        for (auto *b : box->findChildren<QPushButton *>())
            buttons << b->text() + (b->isDefault() ? "*" : "");
        box->close();
    });
    ShowErrorDisplay("Disk full");
    QCOMPARE(caption, QStringLiteral("Quenlo"));
    QCOMPARE(text, QStringLiteral("Disk full."));
    QCOMPARE(buttons, QStringList{"OK*"});

    whenModalShown<QDialog>([&](QDialog *box) {
        caption = box->windowTitle();
        // The list still holds the first box's button; caption is simply overwritten.
        buttons.clear();
        for (auto *b : box->findChildren<QPushButton *>())
            buttons << b->text() + (b->isDefault() ? "*" : "");
        box->close();
    });
    // No default answer is passed, so this also pins Yes as the default of a Yes/No box.
    MessageDlg("x", MsgKind::Information, MsgButtons::YesNo);
    QCOMPARE(caption, QStringLiteral("Information"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(buttons, (QStringList{"&Yes*", "&No"}));
}

// The rows fit a comparison of the last character's code with that of "." (0x2E): "!" (0x21), the
// quote (0x22) and ")" (0x29) lie below it and get nothing, while "/" (0x2F), digits and letters
// lie above it and get a full stop.
void TestMessageBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full"
                            << "Disk full.";
    QTest::newRow("digit") << "I/O error 5"
                           << "I/O error 5.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Стоп!"
                                 << "Стоп!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("quote") << "item \"B\""
                           << "item \"B\"";
    QTest::newRow("slash is above the full stop") << "a/"
                                                  << "a/.";
    QTest::newRow("cyrillic") << "Ошибка"
                              << "Ошибка.";
    // With no last character to judge, nothing is added.
    QTest::newRow("empty") << ""
                           << "";
}

void TestMessageBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

void TestMessageBox::guardShowsRaisedError()
{
    // Recording replaces the real box, which would otherwise wait for an answer that nobody gives.
    MessageBoxes::setHeadless(true);
    bool after = false;
    const bool completed = guarded([&] {
        throw RuntimeError("Invalid index");
        after = true;
    });
    // Switched back before the checks, because a failing check returns at once and would skip it.
    MessageBoxes::setHeadless(false);
    QVERIFY(!completed);
    QVERIFY(!after);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Quenlo"));
    QCOMPARE(shown[0].text, QStringLiteral("Invalid index."));
    QVERIFY(shown[0].errorDisplay);
}

void TestMessageBox::queuedAnswersComeInOrder()
{
    // Nothing here acts on a window, so both calls have to be answered from the queue, first in,
    // first out.
    MessageBoxes::queueAnswer(MsgAnswer::No);
    MessageBoxes::queueAnswer(MsgAnswer::Cancel);
    MessageBeep();
    QCOMPARE(MessageDlg("a", MsgKind::Warning, MsgButtons::YesNo), MsgAnswer::No);
    QCOMPARE(MessageDlg("b", MsgKind::Warning, MsgButtons::YesNo), MsgAnswer::Cancel);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 2);
    // The beep belongs to the next box only: the first record carries it, the second does not, and
    // the count stays at 1.
    QVERIFY(shown[0].beepBefore);
    QVERIFY(!shown[1].beepBefore);
    QCOMPARE(MessageBoxes::takeBeeps(), 1);
}

void TestMessageBox::longTextWrapsOnScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wide"); // more than a line's worth: wrapped at the widest
    QStringList words;
    // Joined by blanks, the 60 words make 469 characters, with plenty of places to wrap.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("слово%1").arg(i);
    QTest::newRow("ordinary sentence") << words.join(u' ') << true;
    // A capacity line of 100 KB without a blank, from a damaged "Size".
    QTest::newRow("one long word") << QString(100'000, u'7') << true;
    // Short lines in large number test the height: the box must stay narrow and still fit on the
    // screen.
    QTest::newRow("many lines") << QStringList(400, QStringLiteral("строка")).join(u'\n') << false;
}

void TestMessageBox::longTextWrapsOnScreen()
{
    QFETCH(QString, text);
    QFETCH(bool, wide);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect box, shown;
    QString kept;
    int oneLine = 0;
    whenModalShown<QDialog>([&](QDialog *dialog) {
        // Everything is measured before close(), while the window is still laid out and on screen.
        box = dialog->frameGeometry();
        auto *view = dialog->findChild<QTextEdit *>("text");
        kept = view->toPlainText();
        shown = view->geometry();
        oneLine = view->fontMetrics().height();
        dialog->close();
    });
    MessageDlg(text, MsgKind::Error, MsgButtons::Ok);
    // An empty rectangle would mean that the function above never ran, and the size limits below
    // would then prove little.
    QVERIFY(!box.isEmpty());
    QVERIFY2(area.contains(box),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    // The frame may take six tenths of the available width, plus one pixel for rounding: at 1920
    // that is 1152 + 1. Wide texts must also exceed 960 there, and narrow ones stay below 640.
    QVERIFY2(box.width() <= area.width() * 6 / 10 + 1, qPrintable(QString::number(box.width())));
    QVERIFY(shown.height() > 2 * oneLine); // wrapped onto lines, not one line cut off
    if (wide)
        QVERIFY2(box.width() > area.width() / 2, qPrintable(QString::number(box.width())));
    else
        QVERIFY2(box.width() < area.width() / 3, qPrintable(QString::number(box.width())));
    // Fitting the screen must not cost any text: even the 100,000 digits are still there in full.
    QCOMPARE(kept, text);
}

// Real widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
