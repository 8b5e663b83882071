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
                              "SetProcessDpiAwareness", "SetProcessDPIAware", "CoInitializeEx", "LCMapStringEx"})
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
    // The load-configuration directory, filled in after the link: an entry at its own section,
    // 64 bytes as Windows XP expects in the header.
    const auto entry =
        QRegularExpression(R"(Entry a ([0-9a-f]{8}) ([0-9a-f]{8}) Load Configuration Directory)").match(dump);
    QVERIFY(entry.hasMatch());
    QCOMPARE(entry.captured(2), QStringLiteral("00000040"));
    const auto base = QRegularExpression(R"(ImageBase\s+([0-9a-f]{8}))").match(dump);
    QVERIFY(base.hasMatch());
    QProcess objdump;
    objdump.start("i686-w64-mingw32-objdump", {"-s", "-j", ".lcfg", QStringLiteral(QUENLO_LAUNCHER_EXE)});
    QVERIFY(objdump.waitForFinished(30000));
    // Its first line: the address, then the directory's own Size field (72, little-endian).
    const auto first = QRegularExpression(R"(^ ([0-9a-f]+) ([0-9a-f]{8}) )", QRegularExpression::MultilineOption)
                           .match(QString::fromLatin1(objdump.readAllStandardOutput()));
    QVERIFY(first.hasMatch());
    QCOMPARE(first.captured(1).toUInt(nullptr, 16),
             base.captured(1).toUInt(nullptr, 16) + entry.captured(1).toUInt(nullptr, 16));
    QCOMPARE(first.captured(2), QStringLiteral("48000000"));
}

QTEST_APPLESS_MAIN(TestLauncherExe)
#include "tst_launcher_exe.moc"
