// Autorun.exe as a file: a 32-bit GUI program for XP and later that needs no DLL beside it, and
// whose start loads nothing from the disc's folder.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestLauncherExe : public QObject {
    Q_OBJECT
private slots:
    void importsOnlySystemDlls();
    void hardenedHeaders();
};

namespace {

QString dumped()
{
    QProcess objdump;
    objdump.start("i686-w64-mingw32-objdump", {"-p", QStringLiteral(QUENLO_LAUNCHER_EXE)});
    if (!objdump.waitForFinished(30000) || objdump.exitCode() != 0)
        return QString();
    return QString::fromLatin1(objdump.readAllStandardOutput());
}

} // namespace

void TestLauncherExe::importsOnlySystemDlls()
{
    const QString dump = dumped();
    QVERIFY(!dump.isEmpty());

    QVERIFY(dump.contains(QRegularExpression(R"(file format pei-i386)")));
    QVERIFY(dump.contains(QRegularExpression(R"(Subsystem\s+00000002\s+\(Windows GUI\))")));
    QVERIFY(dump.contains(QRegularExpression(R"(MajorSubsystemVersion\s+5\b)")));
    QVERIFY(dump.contains(QRegularExpression(R"(MinorSubsystemVersion\s+1\b)")));

    QSet<QString> dlls;
    auto it = QRegularExpression(R"(DLL Name: (\S+))").globalMatch(dump);
    while (it.hasNext())
        dlls.insert(it.next().captured(1).toUpper());
    // An import is resolved before main() can keep the loader out of the disc's folder: only
    // KERNEL32 and the C library (a known DLL everywhere); the rest is delay-loaded from System32.
    const QSet<QString> atStart{"KERNEL32.DLL", "MSVCRT.DLL"};
    QCOMPARE(dlls, atStart);

    // What XP lacks is looked up at run time, never imported.
    for (const char *later : {"GetFinalPathNameByHandleW", "SetProcessDpiAwarenessContext", "GetDpiForWindow",
                              "SetProcessDpiAwareness", "SetProcessDPIAware", "CoInitializeEx"})
        QVERIFY2(!dump.contains(
                     QRegularExpression(QStringLiteral(R"(\s%1\s*$)").arg(later), QRegularExpression::MultilineOption)),
                 later);
    for (const char *delayed : {"ShellExecuteW", "CommandLineToArgvW", "CreateWindowExW", "InitCommonControlsEx"})
        QVERIFY2(!dump.contains(QRegularExpression(QStringLiteral(R"(\s%1\s*$)").arg(delayed),
                                                   QRegularExpression::MultilineOption)),
                 delayed);
}

void TestLauncherExe::hardenedHeaders()
{
    const QString dump = dumped();
    QVERIFY(!dump.isEmpty());
    QVERIFY(dump.contains(QRegularExpression(R"(^\s+DYNAMIC_BASE\s*$)", QRegularExpression::MultilineOption)));
    QVERIFY(dump.contains(QRegularExpression(R"(^\s+NX_COMPAT\s*$)", QRegularExpression::MultilineOption)));
    QVERIFY(dump.contains(QRegularExpression(R"(^\s+TERMINAL_SERVICE_AWARE\s*$)", QRegularExpression::MultilineOption)));
}

QTEST_APPLESS_MAIN(TestLauncherExe)
#include "tst_launcher_exe.moc"
