// Autorun.exe as a file: a 32-bit GUI program for XP and later that needs no DLL beside it.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestLauncherExe : public QObject {
    Q_OBJECT
private slots:
    void importsOnlySystemDlls();
};

void TestLauncherExe::importsOnlySystemDlls()
{
    QProcess objdump;
    objdump.start("i686-w64-mingw32-objdump", {"-p", QStringLiteral(QUENLO_LAUNCHER_EXE)});
    QVERIFY(objdump.waitForFinished(30000));
    QCOMPARE(objdump.exitCode(), 0);
    const QString dump = QString::fromLatin1(objdump.readAllStandardOutput());

    QVERIFY(dump.contains(QRegularExpression(R"(file format pei-i386)")));
    QVERIFY(dump.contains(QRegularExpression(R"(Subsystem\s+00000002\s+\(Windows GUI\))")));
    QVERIFY(dump.contains(QRegularExpression(R"(MajorSubsystemVersion\s+5\b)")));
    QVERIFY(dump.contains(QRegularExpression(R"(MinorSubsystemVersion\s+1\b)")));

    QSet<QString> dlls;
    auto it = QRegularExpression(R"(DLL Name: (\S+))").globalMatch(dump);
    while (it.hasNext())
        dlls.insert(it.next().captured(1).toUpper());
    const QSet<QString> system{"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "SHELL32.DLL", "COMCTL32.DLL", "MSVCRT.DLL"};
    QVERIFY2(dlls.subtract(system).isEmpty(), qPrintable(QStringList(dlls.values()).join(", ")));
    QVERIFY(dump.contains("KERNEL32.dll", Qt::CaseInsensitive));

    // What XP lacks is looked up at run time, never imported.
    for (const char *later : {"GetFinalPathNameByHandleW", "SetProcessDpiAwarenessContext", "GetDpiForWindow",
                              "SetProcessDpiAwareness", "SetProcessDPIAware", "CoInitializeEx", "LCMapStringEx"})
        QVERIFY2(!dump.contains(
                     QRegularExpression(QStringLiteral(R"(\s%1\s*$)").arg(later), QRegularExpression::MultilineOption)),
                 later);
    QVERIFY(dump.contains(QRegularExpression(R"(\sShellExecuteW\s*$)", QRegularExpression::MultilineOption)));
}

QTEST_APPLESS_MAIN(TestLauncherExe)
#include "tst_launcher_exe.moc"
