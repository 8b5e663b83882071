// The system's reasons in error messages on Windows: Windows' own texts in the user's language,
// for the Win32 error the failure really had, with "\" in every path. Runs in an English and a
// Russian wine prefix.
#include "base/error.h"
#include "base/readfile.h"
#include "base/systemmessage_win.h"
#include "base/win32errno.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <windows.h>

using namespace quenlo;

namespace {

bool russian()
{
    return qEnvironmentVariable("LANG").startsWith(QLatin1String("ru"));
}

// What Windows itself says for `code`, asked directly, line end and full stop left out.
QString windowsText(DWORD code)
{
    wchar_t buffer[512] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                   DWORD(std::size(buffer)), nullptr);
    QString text = QString::fromWCharArray(buffer, int(n)).trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The prefix's language shows in the text: Cyrillic under Russian, none under English.
bool inPrefixLanguage(const QString &text)
{
    bool cyrillic = false;
    for (const QChar c : text)
        cyrillic = cyrillic || (c.unicode() >= 0x400 && c.unicode() < 0x500);
    return cyrillic == russian();
}

} // namespace

class TestWinErrors : public QObject {
    Q_OBJECT
private slots:
    void reasonOfARealFailure_data();
    void reasonOfARealFailure();
    void errnoWithoutAWin32Error_data();
    void errnoWithoutAWin32Error();
    void insertsAreFilled_data();
    void insertsAreFilled();
    void messagePathHasBackslashesOnly();

private:
    QTemporaryDir m_dir;
};

void TestWinErrors::reasonOfARealFailure_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("win32");
    QTest::newRow("missing file") << "nothing.txt" << ENOENT << int(ERROR_FILE_NOT_FOUND);
    // The same errno as a missing file, but Windows says which was missing.
    QTest::newRow("missing folder") << "Gone/nothing.txt" << ENOENT << int(ERROR_PATH_NOT_FOUND);
    QTest::newRow("folder read as a file") << "" << EISDIR << int(ERROR_ACCESS_DENIED);
}

void TestWinErrors::reasonOfARealFailure()
{
    QFETCH(QString, relative);
    QFETCH(int, err);
    QFETCH(int, win32);
    QByteArray bytes;
    QCOMPARE(readWholeFile(relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative), bytes), err);
    const QString text = systemErrorText(err);
    QCOMPARE(text, windowsText(DWORD(win32)));
    QVERIFY2(inPrefixLanguage(text), qPrintable(text));
    QVERIFY2(!text.contains(u'\r') && !text.contains(u'\n') && !text.endsWith(u'.'), qPrintable(text));
}

void TestWinErrors::errnoWithoutAWin32Error_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("win32");
    QTest::newRow("disk full") << ENOSPC << int(ERROR_DISK_FULL);
    QTest::newRow("access denied") << EACCES << int(ERROR_ACCESS_DENIED);
    QTest::newRow("too many open files") << EMFILE << int(ERROR_TOO_MANY_OPEN_FILES);
}

// An errno from the C library, or another one than the last mapped Win32 error, gets the usual
// Windows reason of its kind.
void TestWinErrors::errnoWithoutAWin32Error()
{
    QFETCH(int, err);
    QFETCH(int, win32);
    QCOMPARE(errnoFromWin32(ERROR_FILE_NOT_FOUND), ENOENT);
    const QString text = systemErrorText(err);
    QCOMPARE(text, windowsText(DWORD(win32)));
    QVERIFY2(inPrefixLanguage(text), qPrintable(text));
}

void TestWinErrors::insertsAreFilled_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("filled");
    QTest::newRow("path") << "Insert %2 (Serial: %3) into drive %1.\r\n"
                          << "Insert  (Serial: ) into drive A:.\r\n";
    QTest::newRow("format") << "%1!s! is busy%n"
                            << "A: is busy ";
    QTest::newRow("two digits") << "%12 and %1"
                                << " and A:";
    QTest::newRow("escapes") << "100%% done%. %0 never shown"
                             << "100% done. ";
    QTest::newRow("percent at the end") << "odd %"
                                        << "odd %";
    QTest::newRow("none") << "Access denied.\r\n"
                          << "Access denied.\r\n";
}

void TestWinErrors::insertsAreFilled()
{
    QFETCH(QString, message);
    QFETCH(QString, filled);
    QCOMPARE(fillMessageInserts(message, QStringLiteral("A:")), filled);
}

// Finish joins the target folder and the file name with "/": the message shows "\" only.
void TestWinErrors::messagePathHasBackslashesOnly()
{
    const QString mixed = QDir::toNativeSeparators(m_dir.path()) + QStringLiteral("\\Gone/Files.txt");
    QByteArray bytes;
    QCOMPARE(readWholeFile(mixed, bytes), ENOENT);
    const QString expected = QStringLiteral("Cannot create file \"%1\\Gone\\Files.txt\". %2")
                                 .arg(QDir::toNativeSeparators(m_dir.path()), windowsText(ERROR_PATH_NOT_FOUND));
    QCOMPARE(cannotCreateText(mixed, ENOENT), expected);
}

QTEST_GUILESS_MAIN(TestWinErrors)
#include "tst_win_errors.moc"
