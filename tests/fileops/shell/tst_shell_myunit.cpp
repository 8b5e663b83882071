// MyUnit: the path lists, the records handed to the shell and what the results mean.
#include "fileops/shell/myunit.h"
#include "fileops/shell/pathlist.h"

#include <QTest>

using namespace quenlo;
using namespace quenlo::shell;

namespace {

// Records what reaches the shell and answers with a chosen code.
class RecordingShell : public Shell {
public:
    // Stores a copy of the record and leaves the caller's untouched, so the tests see the fields
    // just as the routine filled them in.
    int fileOperation(FileOperation &operation) override
    {
        operations.append(operation);
        return fileResult;
    }
    qintptr execute(const ExecuteRequest &request) override
    {
        requests.append(request);
        return executeResult;
    }
    QList<FileOperation> operations;
    QList<ExecuteRequest> requests;
    int fileResult = 0;
    // Above 32, which the Windows ShellExecute convention counts as success.
    qintptr executeResult = 42;
};

} // namespace

// The routines under test reach the shell through the one installed with setShell, so a recording
// one stands in and the tests read back its lists. Nothing is copied, deleted or opened.
class TestShellMyUnit : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        setShell(&m_shell);
        // Empties the records and restores the default results before each data row. Assigning in
        // place keeps the address just given to setShell valid.
        m_shell = RecordingShell();
    }
    // Takes the pointer back, so that the installed shell doesn't outlive this object.
    void cleanup() { setShell(nullptr); }

    void listConversion_data();
    void listConversion();
    void copyFlags_data();
    void copyFlags();
    void deleteFlags_data();
    void deleteFlags();
    void resultIsTrueOnlyForZero_data();
    void resultIsTrueOnlyForZero();
    void callerTextKeepsSeparators();
    void executeRequest_data();
    void executeRequest();

private:
    RecordingShell m_shell;
};

// The rule in this table: each ; becomes a NUL and two more NULs end the list. Reading back stops
// at the first empty entry.
void TestShellMyUnit::listConversion_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QStringList>("paths");
    // A separate QChar, because a NUL inside a plain string literal would end the text there.
    const QChar nul(u'\0');
    QTest::newRow("one path") << "/a/b" << QString("/a/b") + nul + nul << QStringList{"/a/b"};
    QTest::newRow("two paths") << "/a;/b c" << QString("/a") + nul + "/b c" + nul + nul << QStringList{"/a", "/b c"};
    // One NUL from the ; and two from the end of the list make three.
    QTest::newRow("trailing ;") << "/a;" << QString("/a") + nul + nul + nul << QStringList{"/a"};
    // "/b" is still in the converted text, but the empty entry before it ends the list for a
    // reader.
    QTest::newRow(";; ends the list") << "/a;;/b" << QString("/a") + nul + nul + "/b" + nul + nul << QStringList{"/a"};
    // The empty entry comes first, so no path is read at all.
    QTest::newRow("leading ;") << ";/a" << QString(nul) + "/a" + nul + nul << QStringList{};
    QTest::newRow("empty") << "" << QString(nul) + nul << QStringList{};
    QTest::newRow("nothing trimmed") << " /a ; b" << QString(" /a ") + nul + " b" + nul + nul
                                     << QStringList{" /a ", " b"};
}

void TestShellMyUnit::listConversion()
{
    QFETCH(QString, list);
    QFETCH(QString, converted);
    QFETCH(QStringList, paths);
    QCOMPARE(toShellList(list), converted);
    QCOMPARE(fromShellList(toShellList(list)), paths);

    // The same lists as the shell receives them from the routines.
    QVERIFY(CopyFiles(0, list, list, false, false));
    QVERIFY(DeleteFiles(0, list, false, false));
    // Exactly two, since init emptied the list for this row: the copy first, then the delete.
    QCOMPARE(m_shell.operations.size(), 2);
    QCOMPARE(m_shell.operations[0].pFrom, converted);
    // A missing pTo shows up as "<null>" in the failure text instead of being dereferenced.
    QCOMPARE(m_shell.operations[0].pTo.value_or("<null>"), converted);
    QCOMPARE(m_shell.operations[1].pFrom, converted);
}

// The flags add up from 0xC0: 0x10 more when confirm is off, 0x08 more when rename is on. Rename
// without confirm gives 0xC0 + 0x10 + 0x08 = 0xD8.
void TestShellMyUnit::copyFlags_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("flags");
    QTest::newRow("neither") << false << false << 0xD0;
    QTest::newRow("rename") << true << false << 0xD8;
    QTest::newRow("confirm") << false << true << 0xC0;
    QTest::newRow("rename and confirm") << true << true << 0xC8;
}

void TestShellMyUnit::copyFlags()
{
    QFETCH(bool, rename);
    QFETCH(bool, confirm);
    QFETCH(int, flags);
    QVERIFY(CopyFiles(0x1234, "/src/a", "/dst/b", rename, confirm));
    QCOMPARE(m_shell.operations.size(), 1);
    const FileOperation op = m_shell.operations.front();
    QCOMPARE(op.hwnd, WindowHandle(0x1234));
    // FO_COPY in the Windows shell API; the delete test below expects 3, FO_DELETE.
    QCOMPARE(op.wFunc, 2u);
    QCOMPARE(int(op.fFlags), flags);
    QCOMPARE(op.pFrom, toShellList("/src/a"));
    // Checked before the dereference below; QVERIFY leaves the test when it fails.
    QVERIFY(op.pTo.has_value());
    QCOMPARE(*op.pTo, toShellList("/dst/b"));
    QCOMPARE(op.fAnyOperationsAborted, false);
    QVERIFY(op.hNameMappings == nullptr);
    QVERIFY(op.lpszProgressTitle == nullptr);
}

// Here the base is 0x80: 0x40 is added for the recycle bin and 0x10 when confirm is off, so
// recycling without questions gives 0xD0.
void TestShellMyUnit::deleteFlags_data()
{
    QTest::addColumn<bool>("toRecycle");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("flags");
    QTest::newRow("permanent, no questions") << false << false << 0x90;
    QTest::newRow("recycle, no questions") << true << false << 0xD0;
    QTest::newRow("permanent, confirm") << false << true << 0x80;
    QTest::newRow("recycle, confirm") << true << true << 0xC0;
}

void TestShellMyUnit::deleteFlags()
{
    QFETCH(bool, toRecycle);
    QFETCH(bool, confirm);
    QFETCH(int, flags);
    QVERIFY(DeleteFiles(0, "/dst/b", toRecycle, confirm));
    QCOMPARE(m_shell.operations.size(), 1);
    const FileOperation op = m_shell.operations.front();
    QCOMPARE(op.hwnd, WindowHandle(0));
    QCOMPARE(op.wFunc, 3u);
    QCOMPARE(int(op.fFlags), flags);
    QCOMPARE(op.pFrom, toShellList("/dst/b"));
    // A delete has no destination, and that must be an absent value, not an empty list.
    QVERIFY(!op.pTo.has_value());
    QCOMPARE(op.fAnyOperationsAborted, false);
    QVERIFY(op.hNameMappings == nullptr);
    QVERIFY(op.lpszProgressTitle == nullptr);
}

void TestShellMyUnit::resultIsTrueOnlyForZero_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("success") << 0;
    QTest::newRow("file not found") << 2;
    QTest::newRow("cancelled") << 1223;
    // Catches a check such as code <= 0, which the positive codes would let through.
    QTest::newRow("negative") << -1;
}

void TestShellMyUnit::resultIsTrueOnlyForZero()
{
    QFETCH(int, code);
    // Set after init has run, which puts the result back to 0 for each row.
    m_shell.fileResult = code;
    QCOMPARE(CopyFiles(0, "/a", "/b", false, false), code == 0);
    QCOMPARE(DeleteFiles(0, "/a", false, false), code == 0);
}

// The lists are converted with NULs in place of the ; characters, and that must happen on a copy:
// the caller's strings have to read the same afterwards.
void TestShellMyUnit::callerTextKeepsSeparators()
{
    const QString src = "/a;/b;";
    const QString dst = "/c;/d";
    const QString files = ";/e;";
    CopyFiles(0, src, dst, true, true);
    DeleteFiles(0, files, true, true);
    QCOMPARE(src, QString("/a;/b;"));
    QCOMPARE(dst, QString("/c;/d"));
    QCOMPARE(files, QString(";/e;"));
}

void TestShellMyUnit::executeRequest_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("directory");
    // The folder a path names is the paths' own rule, tested with them for each platform.
    QTest::newRow("bare name") << "Disc"
                               << "-x"
                               << "";
    // A null QString, unlike the empty text of the directory column; the request must turn it into
    // an empty string.
    QTest::newRow("no parameters") << "Disc" << QString() << "";
}

void TestShellMyUnit::executeRequest()
{
    QFETCH(QString, file);
    QFETCH(QString, params);
    QFETCH(QString, directory);
    // Differs from the default 42, so the value returned by ExecuteFile must have come from this
    // call. It is also the lowest code above 32.
    m_shell.executeResult = 33;
    QCOMPARE(ExecuteFile(file, params), 33);
    QCOMPARE(m_shell.requests.size(), 1);
    const ExecuteRequest request = m_shell.requests.front();
    QCOMPARE(request.hwnd, WindowHandle(0));
    // No verb is given, which in the ShellExecute convention means the file's default action.
    QVERIFY(!request.operation.has_value());
    QCOMPARE(request.file, file);
    QCOMPARE(request.directory, directory);
    QCOMPARE(request.showCommand, 1);
    // QString compares null and empty as equal, so this line alone can't tell them apart; the next
    // check does.
    QCOMPARE(request.parameters, params.isNull() ? QString("") : params);
    QVERIFY(!request.parameters.isNull()); // an empty text is an empty string, not null
}

QTEST_MAIN(TestShellMyUnit)
#include "tst_shell_myunit.moc"
