// The application manifest that Windows reads from quenlo.exe, read back from the built file
// through the loader's own resource calls.
#include <QTest>
#include <QXmlStreamReader>

#include <windows.h>

namespace {

struct Manifest {
    QStringList supportedOs;
    QString executionLevel;
    QString longPathAware;
    QString dpiAware;
    QString dpiAwareness;
};

QByteArray manifestOf(const wchar_t *exe)
{
    const HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    QByteArray bytes;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (HGLOBAL loaded = LoadResource(module, found))
            bytes = QByteArray(static_cast<const char *>(LockResource(loaded)), int(SizeofResource(module, found)));
    FreeLibrary(module);
    return bytes;
}

Manifest parse(const QByteArray &xml, QString *error)
{
    Manifest m;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        if (name == u"supportedOS")
            m.supportedOs << reader.attributes().value(QLatin1String("Id")).toString().toLower();
        else if (name == u"requestedExecutionLevel")
            m.executionLevel = reader.attributes().value(QLatin1String("level")).toString();
        else if (name == u"longPathAware")
            m.longPathAware = reader.readElementText().trimmed();
        else if (name == u"dpiAware")
            m.dpiAware = reader.readElementText().trimmed();
        else if (name == u"dpiAwareness")
            m.dpiAwareness = reader.readElementText().trimmed();
    }
    if (reader.hasError())
        *error = reader.errorString();
    return m;
}

} // namespace

class TestExeManifest : public QObject {
    Q_OBJECT
private slots:
    void manifestOfTheBuiltProgram();
};

void TestExeManifest::manifestOfTheBuiltProgram()
{
    const QString exe = QStringLiteral(QUENLO_EXE);
    const QByteArray xml = manifestOf(reinterpret_cast<const wchar_t *>(exe.utf16()));
    QVERIFY2(!xml.isEmpty(), qPrintable(exe + " has no manifest resource"));
    QString error;
    const Manifest m = parse(xml, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QStringList windows7to11 = {QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
                                      QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
                                      QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                                      QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")};
    for (const QString &id : windows7to11)
        QVERIFY2(m.supportedOs.contains(id), qPrintable(id + " missing"));
    QCOMPARE(m.executionLevel, QStringLiteral("asInvoker"));
    QCOMPARE(m.longPathAware, QStringLiteral("true"));
    // Qt 6 asks for per-monitor v2 at start; a manifest that said less would make that call fail
    // and leave the window blurred when scaled.
    QCOMPARE(m.dpiAwareness.split(u',').first().trimmed(), QStringLiteral("PerMonitorV2"));
    QCOMPARE(m.dpiAware, QStringLiteral("true/pm"));
}

QTEST_GUILESS_MAIN(TestExeManifest)
#include "tst_exe_manifest.moc"
