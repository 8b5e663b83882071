// What Windows reads from quenlo.exe before it runs, read back from the built file: the
// application manifest (through the loader's own resource calls) and the load configuration.
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include <windows.h>

namespace {

// Reads the built program as data and checks two things in it. The manifest goes from the resource
// bytes through an XML reader into a plain struct, whose fields are then compared one by one; an
// element that is absent leaves its field empty and fails its comparison. The load configuration
// is found by hand, following offsets from the file's start through the headers and the section
// table.
struct Manifest {
    QStringList supportedOs;
    QString executionLevel;
    QString longPathAware;
    QString dpiAware;
    QString dpiAwareness;
};

QByteArray manifestOf(const wchar_t *exe)
{
    // Loaded as data, the program is mapped without running its code or loading the DLLs it
    // imports.
    const HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    QByteArray bytes;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (HGLOBAL loaded = LoadResource(module, found))
            bytes = QByteArray(static_cast<const char *>(LockResource(loaded)), int(SizeofResource(module, found)));
    // The bytes were copied into the QByteArray, so they outlive the module. An empty array stands
    // for every failure here.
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
        // supportedOS occurs once for each system, so the ids are gathered in a list, in lower
        // case to match the ids the test looks for.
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
    // A syntax error also ends the loop, so without this check a broken manifest would look like
    // one with missing elements.
    if (reader.hasError())
        *error = reader.errorString();
    return m;
}

} // namespace

class TestExeManifest : public QObject {
    Q_OBJECT
private slots:
    void manifestOfTheBuiltProgram();
    void systemDllsImportFromSystem32Only();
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

// DependentLoadFlags of the load configuration, as the loader finds it through the header.
void TestExeManifest::systemDllsImportFromSystem32Only()
{
    QFile file(QStringLiteral(QUENLO_EXE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    // Reads a little-endian number, highest byte first: the bytes 0b 02 give 0x02, then 0x02 << 8
    // | 0x0b = 0x20b.
    const auto at = [&b](qsizetype offset, int bytes) {
        quint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | quint8(b.at(offset + i));
        return value;
    };
    const qsizetype pe = qsizetype(at(0x3c, 4));
    QCOMPARE(b.mid(pe, 4), QByteArray("PE\0\0", 4));
    // The optional header follows the 4 bytes of signature and the 20 of the file header.
    const qsizetype optional = pe + 24;
    QCOMPARE(at(optional, 2), quint64(0x20b)); // 64-bit
    // In a 64-bit header the data directories begin at 112 and take 8 bytes each, address then
    // size. Entry 10 therefore has its address at 192 and its size at 196.
    const quint64 rva = at(optional + 112 + 10 * 8, 4);
    const quint64 size = at(optional + 112 + 10 * 8 + 4, 4);
    QVERIFY2(rva != 0, "no load configuration in the header");
    // The field read at the end lies at 0x4e and is 2 bytes long, so the structure must reach
    // 0x50.
    QVERIFY(size >= 0x50);
    // The section that holds it, to find it in the file.
    const int sections = int(at(pe + 6, 2));
    const qsizetype table = optional + qsizetype(at(pe + 20, 2));
    qsizetype offset = -1;
    for (int i = 0; i < sections && offset < 0; ++i) {
        const qsizetype s = table + i * 40;
        const quint64 start = at(s + 12, 4), length = at(s + 8, 4), raw = at(s + 20, 4);
        // An address in memory becomes a place in the file through its section: with start 0x2000
        // and raw 0x1800, rva 0x2140 is found at 0x1940.
        if (rva >= start && rva < start + length)
            offset = qsizetype(raw + (rva - start));
    }
    QVERIFY(offset > 0 && offset + 0x50 <= b.size());
    // The structure begins with its own size, so a match with the directory shows that the right
    // place was found.
    QCOMPARE(at(offset, 4), size);
    QCOMPARE(at(offset + 0x4e, 2), quint64(0x800)); // LOAD_LIBRARY_SEARCH_SYSTEM32
}

QTEST_GUILESS_MAIN(TestExeManifest)
#include "tst_exe_manifest.moc"
