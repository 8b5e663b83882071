// The launcher's readers of files on the disc, natively, over real files cut short and damaged:
// an executable's resources, an icon file and a shortcut. A part is either read whole, the same
// bytes as from the whole file, or not at all.
#include "peresources.h"
#include "shortcutfile.h"
#include "versioninfo.h"

#include <QFile>
#include <QTest>

using namespace quenlo::launcher;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

std::string_view view(const QByteArray &bytes, qsizetype size = -1)
{
    return std::string_view(bytes.constData(), size_t(size < 0 ? bytes.size() : size));
}

// What the launcher reads of an executable: its version resource, group icon and the images.
struct ProgramParts {
    std::optional<std::string> version, group;
    std::vector<std::optional<std::string>> images;
};

ProgramParts partsOf(std::string_view bytes, const std::vector<std::uint16_t> &ids)
{
    ProgramParts parts;
    const BytesInMemory file(bytes);
    const auto resources = PeResources::of(file);
    if (!resources)
        return parts;
    parts.version = resources->first(kVersionType, kLargestVersion);
    parts.group = resources->first(kGroupIconType, kLargestGroupIcon);
    for (const std::uint16_t id : ids)
        parts.images.push_back(resources->byId(kIconType, id, kLargestIconImage));
    return parts;
}

// Absent, or the same as from the whole file.
void checkPart(const std::optional<std::string> &cut, const std::optional<std::string> &whole, qsizetype at,
               const char *what)
{
    if (cut && *cut != whole)
        QFAIL(qPrintable(QStringLiteral("%1 differs when cut at %2").arg(what).arg(at)));
}

void putWord(QByteArray &b, qsizetype at, unsigned v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8 & 0xff);
}

void putLong(QByteArray &b, qsizetype at, unsigned v)
{
    putWord(b, at, v & 0xffff);
    putWord(b, at + 2, v >> 16);
}

} // namespace

class TestLauncherFiles : public QObject {
    Q_OBJECT
private slots:
    void programCutAnywhereKeepsOnlyWholeParts_data();
    void programCutAnywhereKeepsOnlyWholeParts();
    void programWithLengthsPastItsEnd_data();
    void programWithLengthsPastItsEnd();
    void iconFileCutOrInflated();
    void iconImageNeedsEverythingItsHeaderPromises_data();
    void iconImageNeedsEverythingItsHeaderPromises();
    void shortcutCutOrInflated_data();
    void shortcutCutOrInflated();
    void shortcutCutBeforeItsTargetIsNeverWhole();
};

void TestLauncherFiles::programCutAnywhereKeepsOnlyWholeParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("icon and version") << QStringLiteral(QUENLO_LAUNCHER_HELPERS "/described.exe") << 1 << true;
    QTest::newRow("version only") << QStringLiteral(QUENLO_LAUNCHER_HELPERS "/neutral.exe") << 1 << false;
    // Larger: every 7th byte still lands inside every structure of its resource section.
    QTest::newRow("the launcher itself") << QStringLiteral(QUENLO_LAUNCHER_EXE) << 7 << true;
}

void TestLauncherFiles::programCutAnywhereKeepsOnlyWholeParts()
{
    QFETCH(QString, path);
    QFETCH(int, step);
    QFETCH(bool, hasIcon);
    const QByteArray bytes = fileBytes(path);
    const auto probe = partsOf(view(bytes), {});
    QVERIFY(probe.version);
    QCOMPARE(bool(probe.group), hasIcon);
    std::vector<std::uint16_t> ids;
    if (hasIcon) {
        const auto group = groupIconOf(*probe.group);
        QVERIFY(group);
        ids = group->ids;
    }
    const ProgramParts whole = partsOf(view(bytes), ids);
    QVERIFY(!readVersionTexts(*whole.version).empty());
    for (const auto &image : whole.images)
        QVERIFY(image && iconImageComplete(*image));

    int versionsRead = 0;
    for (qsizetype n = 0; n < bytes.size(); n += step) {
        const ProgramParts cut = partsOf(view(bytes, n), ids);
        checkPart(cut.version, whole.version, n, "version");
        checkPart(cut.group, whole.group, n, "group icon");
        for (size_t i = 0; i < cut.images.size(); ++i)
            checkPart(cut.images[i], whole.images[i], n, "icon image");
        versionsRead += cut.version ? 1 : 0;
    }
    // The resources sit before the last section: some cuts keep them, the early ones do not.
    QVERIFY(versionsRead > 0);
    QVERIFY(!partsOf(view(bytes, bytes.size() / 4), ids).version);
}

// Damage that states lengths and offsets the file does not hold.
void TestLauncherFiles::programWithLengthsPastItsEnd_data()
{
    QTest::addColumn<int>("field"); // which field is set to `value`
    QTest::addColumn<unsigned>("value");
    QTest::newRow("header offset beyond the file") << 0 << 0x7ffffff0u;
    QTest::newRow("section count far too high") << 1 << 0xffffu;
    QTest::newRow("resource section raw offset beyond") << 2 << 0x7ffffff0u;
    QTest::newRow("resource root at the top of the address space") << 3 << 0xfffffffcu;
}

void TestLauncherFiles::programWithLengthsPastItsEnd()
{
    QFETCH(int, field);
    QFETCH(unsigned, value);
    QByteArray bytes = fileBytes(QStringLiteral(QUENLO_LAUNCHER_HELPERS "/described.exe"));
    const auto word = [&](qsizetype at) { return unsigned(uchar(bytes[at])) | unsigned(uchar(bytes[at + 1])) << 8; };
    const qsizetype pe = qsizetype(word(0x3c)), optional = pe + 24, sections = optional + word(pe + 20);
    qsizetype rsrc = -1;
    for (qsizetype i = 0; i < qsizetype(word(pe + 6)); ++i)
        if (bytes.mid(sections + 40 * i, 5) == ".rsrc")
            rsrc = sections + 40 * i;
    QVERIFY(rsrc > 0);
    switch (field) {
    case 0:
        putLong(bytes, 0x3c, value);
        break;
    case 1:
        putWord(bytes, pe + 6, value);
        break;
    case 2:
        putLong(bytes, rsrc + 20, value);
        break;
    case 3:
        putLong(bytes, optional + 96 + 16, value); // the resource directory's address
        break;
    }
    const ProgramParts parts = partsOf(view(bytes), {1, 2, 3});
    QVERIFY(!parts.version);
    QVERIFY(!parts.group);
    for (const auto &image : parts.images)
        QVERIFY(!image);
}

void TestLauncherFiles::iconFileCutOrInflated()
{
    const QByteArray bytes = fileBytes(QStringLiteral(QUENLO_SOURCE_DIR "/launcher/testing/program.ico"));
    const auto whole = iconFileOf(view(bytes));
    QVERIFY(whole);
    QCOMPARE(whole->images.size(), size_t(3));
    QCOMPARE(whole->group.ids, (std::vector<std::uint16_t>{1, 2, 3}));
    for (const std::string_view image : whole->images)
        QVERIFY(iconImageComplete(image));
    // Its images run to the end of the file: any cut loses one.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        QVERIFY2(!iconFileOf(view(bytes, n)), qPrintable(QString::number(n)));
    // An entry that says its image is larger than what follows it.
    QByteArray inflated = bytes;
    putLong(inflated, 6 + 16 + 8, 0x7fffffff);
    QVERIFY(!iconFileOf(view(inflated)));
}

void TestLauncherFiles::iconImageNeedsEverythingItsHeaderPromises_data()
{
    QTest::addColumn<QByteArray>("header"); // a bitmap header; the image is header + `bits` bytes
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("complete");
    const auto info = [](int width, int height, int depth, int used = 0, int compression = 0) {
        QByteArray h(40, '\0');
        putLong(h, 0, 40);
        putLong(h, 4, unsigned(width));
        putLong(h, 8, unsigned(height));
        putWord(h, 12, 1);
        putWord(h, 14, unsigned(depth));
        putLong(h, 16, unsigned(compression));
        putLong(h, 32, unsigned(used));
        return h;
    };
    // 16 × 16 at 32 bits: 1024 bytes of colour, 64 of mask.
    QTest::newRow("32-bit, all there") << info(16, 32, 32) << 1088 << true;
    QTest::newRow("32-bit, mask cut") << info(16, 32, 32) << 1087 << false;
    // 8 bits: 256 colours of 4 bytes, then 256 bytes of colour and 64 of mask.
    QTest::newRow("8-bit with its palette") << info(16, 32, 8) << 1024 + 256 + 64 << true;
    QTest::newRow("8-bit, palette counted but cut") << info(16, 32, 8) << 1024 + 256 + 63 << false;
    QTest::newRow("8-bit naming 300 colours") << info(16, 32, 8, 300) << 4096 << false;
    QTest::newRow("bit fields: three masks more") << info(16, 32, 32, 0, 3) << 1088 + 12 << true;
    QTest::newRow("bit fields without the masks") << info(16, 32, 32, 0, 3) << 1088 << false;
    QTest::newRow("compressed") << info(16, 32, 32, 0, 1) << 4096 << false;
    QTest::newRow("negative width") << info(-16, 32, 32) << 4096 << false;
    QTest::newRow("a huge width") << info(0x7fffffff, 32, 32) << 4096 << false;
    QTest::newRow("odd depth") << info(16, 32, 7) << 4096 << false;
    QByteArray png("\x89PNG\r\n\x1a\n");
    QTest::newRow("PNG, left to its decoder") << png << 0 << true;
    QTest::newRow("header alone, cut") << info(16, 32, 32).left(39) << 0 << false;
}

void TestLauncherFiles::iconImageNeedsEverythingItsHeaderPromises()
{
    QFETCH(QByteArray, header);
    QFETCH(int, bits);
    QFETCH(bool, complete);
    const QByteArray image = header + QByteArray(bits, '\x55');
    QCOMPARE(iconImageComplete(view(image)), complete);
}

void TestLauncherFiles::shortcutCutOrInflated_data()
{
    // A shortcut as wine's IShellLinkW writes it: header, item list, link info, extra blocks.
    const QByteArray whole = fileBytes(QStringLiteral(QUENLO_SOURCE_DIR "/launcher/testing/tool.lnk"));
    const auto word = [&](qsizetype at) { return int(uchar(whole[at])) | int(uchar(whole[at + 1])) << 8; };
    const qsizetype idList = 76, linkInfo = idList + 2 + word(idList);
    const qsizetype linkInfoSize = word(linkInfo);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole") << whole << true;
    // Inside the header, the item list and the link info, no cut is whole.
    for (qsizetype n : {qsizetype(0), qsizetype(75), idList + 1, linkInfo - 1, linkInfo + 3, linkInfo + linkInfoSize - 1})
        QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(n))) << whole.left(n) << false;
    QByteArray items = whole;
    putWord(items, idList, 0xffff);
    QTest::newRow("item list longer than the file") << items << false;
    QByteArray info = whole;
    putLong(info, linkInfo, 0x7fffffff);
    QTest::newRow("link info longer than the file") << info << false;
    QByteArray path = whole;
    putLong(path, linkInfo + 16, unsigned(linkInfoSize - 1)); // its base path at the last byte, unended
    path[linkInfo + linkInfoSize - 1] = 'x';
    QTest::newRow("base path without its end") << path << false;
    QByteArray header = whole;
    header[4] = 0;
    QTest::newRow("not a shell link") << header << false;
}

void TestLauncherFiles::shortcutCutOrInflated()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QCOMPARE(shortcutComplete(view(bytes)), complete);
}

void TestLauncherFiles::shortcutCutBeforeItsTargetIsNeverWhole()
{
    const QByteArray whole = fileBytes(QStringLiteral(QUENLO_SOURCE_DIR "/launcher/testing/tool.lnk"));
    const auto word = [&](qsizetype at) { return int(uchar(whole[at])) | int(uchar(whole[at + 1])) << 8; };
    const qsizetype linkInfo = 76 + 2 + word(76), linkInfoEnd = linkInfo + word(linkInfo);
    QVERIFY(linkInfoEnd < whole.size());
    for (qsizetype n = 0; n < linkInfoEnd; ++n)
        QVERIFY2(!shortcutComplete(view(whole, n)), qPrintable(QString::number(n)));
}

QTEST_GUILESS_MAIN(TestLauncherFiles)
#include "tst_launcher_files.moc"
