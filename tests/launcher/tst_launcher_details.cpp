// What the launcher's details box says, natively: the version resource read from its bytes, and
// the texts put together from it, the size and the readme.
#include "details.h"
#include "versioninfo.h"

#include <QTest>

using namespace quenlo::launcher;

namespace {

// Aligns by the size counted from the block's own first byte. That matches alignment within the
// whole resource because block() pads before appending each child, so a child begins at a multiple
// of four.
void pad(QByteArray &b)
{
    while (b.size() % 4)
        b += '\0';
}

// Writes each UTF-16 unit low byte first, then a two-byte terminator: "AB" becomes 41 00 42 00 00
// 00.
QByteArray utf16z(const QString &s)
{
    QByteArray b;
    for (const QChar c : s)
        b += char(c.unicode() & 0xff), b += char(c.unicode() >> 8);
    return b + QByteArray(2, '\0');
}

// Overwrites two bytes in place, low byte first, so b must already reach past at + 1. Only the low
// 16 bits of v are kept.
void putWord(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

// A block of a version resource: lengths, type, key, value and children, each on 4 bytes.
QByteArray block(const QString &key, const QByteArray &value, bool text, const QList<QByteArray> &children,
                 int valueLength)
{
    // Room for the three header words, patched in at the end because the total length is known
    // only once the children are in.
    QByteArray b(6, '\0');
    b += utf16z(key);
    // The value must start on a 4-byte boundary: "VarFileInfo" takes 6 + 24 = 30 bytes, so two
    // zeros bring the value to offset 32.
    pad(b);
    b += value;
    for (const QByteArray &child : children) {
        // Padding goes in front of a child rather than behind it, so the length stored below does
        // not count filler after the last one.
        pad(b);
        b += child;
    }
    putWord(b, 0, int(b.size()));
    putWord(b, 2, valueLength);
    putWord(b, 4, text ? 1 : 0);
    return b;
}

// A text value's length is counted in UTF-16 units with the terminator, not in bytes: "2.5" gives
// 4. The binary values, the translation pairs and the fixed info, give theirs in bytes.
QByteArray string(const QString &key, const QString &value)
{
    return block(key, utf16z(value), true, {}, int(value.size()) + 1);
}

// The key is eight hex digits, language then code page: "041904e3" is language 0x419 with code
// page 0x4e3, which is 1251.
QByteArray table(const QString &key, const QList<QByteArray> &strings)
{
    return block(key, {}, true, strings, 0);
}

// Each pair takes four bytes, language word first: {0x419, 1251} is stored as 19 04 e3 04 and
// makes the value length 4.
QByteArray translations(const QList<QPair<int, int>> &pairs)
{
    QByteArray value;
    for (const auto &[language, codePage] : pairs) {
        QByteArray pair(4, '\0');
        putWord(pair, 0, language);
        putWord(pair, 2, codePage);
        value += pair;
    }
    return block("VarFileInfo", {}, true, {block("Translation", value, false, {}, int(value.size()))}, 0);
}

// The signature 0xfeef04bd and the file version are stored as 32-bit numbers, low word first. That
// is why minor comes before major and revision before build.
QByteArray fixedInfo(int major, int minor, int build, int revision)
{
    QByteArray f(52, '\0');
    putWord(f, 0, 0x04bd);
    putWord(f, 2, 0xfeef);
    putWord(f, 8, minor);
    putWord(f, 10, major);
    putWord(f, 12, revision);
    putWord(f, 14, build);
    return f;
}

QByteArray resource(const QList<QByteArray> &tables, const QByteArray &translation,
                    const QByteArray &fixed = fixedInfo(0, 0, 0, 0))
{
    QList<QByteArray> children{block("StringFileInfo", {}, true, tables, 0)};
    if (!translation.isEmpty())
        children << translation;
    return block("VS_VERSION_INFO", fixed, false, children, int(fixed.size()));
}

QByteArray described(const QString &key, const QString &description)
{
    return table(key, {string("FileDescription", description)});
}

// Borrows the bytes, so b must outlive the view. The size is passed explicitly because the data is
// full of zero bytes.
std::string_view view(const QByteArray &b)
{
    return std::string_view(b.constData(), size_t(b.size()));
}

QString q(const std::wstring &s)
{
    return QString::fromStdWString(s);
}

} // namespace

class TestLauncherDetails : public QObject {
    Q_OBJECT
private slots:
    void versionTexts_data();
    void versionTexts();
    void versionTextsOfCutResources();
    void clippedTexts_data();
    void clippedTexts();
    void detailsBox();
    void readmeNamesAndLines();
};

// The first rows pin the order in which a string table is chosen: the one named by the translation
// (0x419, 1251), the same language with another code page, neutral (0000), English (0409), then
// whichever comes first. Where a better table competes with a worse one, the worse one is put
// first, so simply taking the first table would fail.
void TestLauncherDetails::versionTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("version");
    const QByteArray ru = translations({{0x419, 1251}});
    QTest::newRow("own translation, not the first table")
        << resource({described("040904b0", "English"), described("041904E3", "Русский")}, ru) << "Русский"
        << "";
    QTest::newRow("same language, another code page")
        << resource({described("040904b0", "English"), described("041904b0", "Русский")}, ru) << "Русский"
        << "";
    QTest::newRow("neutral before English")
        << resource({described("040904b0", "English"), described("000004b0", "Нейтральный")}, ru) << "Нейтральный"
        << "";
    QTest::newRow("English when nothing else fits")
        << resource({described("040704e4", "Deutsch"), described("040904b0", "English")}, ru) << "English"
        << "";
    QTest::newRow("the first table as a last resort")
        << resource({described("040704e4", "Deutsch")}, QByteArray()) << "Deutsch"
        << "";
    // With no FileDescription the product name stands in, and with no FileVersion string the
    // numbers of the fixed info do.
    QTest::newRow("product name, fixed version")
        << resource({table("041904e3", {string("ProductName", "Продукт")})}, ru, fixedInfo(2, 5, 0, 17)) << "Продукт"
        << "2.5.0.17";
    // The fallback works field by field: the description stays Russian while the version comes
    // from the English table, with its trailing blank cut.
    QTest::newRow("a text field missing in the chosen table comes from the next")
        << resource({table("041904e3", {string("FileDescription", "Русский")}),
                     table("040904b0", {string("FileVersion", "1.0 beta ")})},
                    ru)
        << "Русский"
        << "1.0 beta";
    QByteArray longValue = string("FileDescription", "Длинное");
    putWord(longValue, 2, 0x7fff); // a value length far past its block
    QTest::newRow("value length past its block") << resource({table("041904e3", {longValue})}, ru) << "Длинное"
                                                 << "";
    QByteArray wrongKey = resource({described("041904e3", "x")}, ru);
    // Byte 6 is the first byte after the header words, the low half of the key's "V". Only the
    // root key is spoilt; everything below it stays readable.
    wrongKey[6] = 'X';
    QTest::newRow("not a version resource") << wrongKey << ""
                                            << "";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
}

void TestLauncherDetails::versionTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QFETCH(QString, version);
    const VersionTexts texts = readVersionTexts(view(bytes));
    QCOMPARE(q(texts.description), description);
    QCOMPARE(q(texts.version), version);
}

// Every length of a cut resource: what is read is what the whole one says, or nothing.
void TestLauncherDetails::versionTextsOfCutResources()
{
    const QByteArray whole =
        resource({table("041904e3", {string("CompanyName", "ООО «Пример»"), string("FileDescription", "Редактор"),
                                     string("LegalCopyright", "© 2024")})},
                 translations({{0x419, 1251}}), fixedInfo(1, 2, 3, 4));
    const VersionTexts all = readVersionTexts(view(whole));
    // Checked before the loop, which compares against these texts: if they were empty, its
    // comparisons would prove little.
    QCOMPARE(q(all.company), QStringLiteral("ООО «Пример»"));
    QCOMPARE(q(all.copyright), QStringLiteral("© 2024"));
    for (qsizetype n = 0; n < whole.size(); ++n) {
        QByteArray cut = whole.left(n);
        if (n >= 2)
            putWord(cut, 0, int(whole.size())); // the root still claims the whole length
        for (const QByteArray &bytes : {whole.left(n), cut}) {
            const VersionTexts got = readVersionTexts(view(bytes));
            for (const auto &[field, full] :
                 {std::pair{got.company, all.company}, {got.description, all.description}, {got.copyright, all.copyright}})
                QVERIFY2(field.empty() || full.starts_with(field), qPrintable(QString::number(n)));
        }
    }
}

void TestLauncherDetails::clippedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("clipped");
    // The limit counts UTF-16 units of the text kept; the ellipsis comes on top, so clipping
    // "abcdef" at 5 gives six units.
    QTest::newRow("short") << "abc" << 5 << "abc";
    QTest::newRow("exactly the limit") << "abcde" << 5 << "abcde";
    QTest::newRow("one over") << "abcdef" << 5 << "abcde…";
    // Four letters and a surrogate pair make six units. Cutting at 5 would leave the first half of
    // the pair, so the cut moves back to 4.
    QTest::newRow("never half a pair") << QStringLiteral("abcd\U0001F600") << 5 << "abcd…";
}

void TestLauncherDetails::clippedTexts()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, clipped);
    // QString is UTF-16 like Windows' wide strings; compare through the same units.
    std::wstring wide;
    // Where wchar_t has 32 bits, QString::toStdWString() would merge the surrogate pair into one
    // element; the text would then be five long and not be clipped at all.
    for (const QChar c : text)
        wide += wchar_t(c.unicode());
    std::wstring expected;
    for (const QChar c : clipped)
        expected += wchar_t(c.unicode());
    QVERIFY(quenlo::launcher::clipped(wide, size_t(limit)) == expected);
}

void TestLauncherDetails::detailsBox()
{
    Program program{L"Редактор", L"Tools\\Editor\\editor.exe", L"No Serial"};
    // "No Serial" is shown as "нет", and with empty ProgramFiles the lines for version, size and
    // readme are left out.
    QCOMPARE(q(detailsText(program, {})),
             QStringLiteral("Название: Редактор\r\nПуть: Tools\\Editor\\editor.exe\r\nСерийный номер: нет"));

    ProgramFiles files;
    files.size = 1234567;
    files.version = {L"Текстовый редактор", L"ООО «Пример»", L"2.5", L""};
    files.readme = L"Tools\\Editor\\readme.txt";
    files.readmeLines = {L"Первая строка", L"", L"Третья"};
    program.serial = L"AB-1";
    QCOMPARE(q(detailsText(program, files)),
             QStringLiteral("Название: Редактор\r\nПуть: Tools\\Editor\\editor.exe\r\nСерийный номер: AB-1\r\n"
                            "Описание файла: Текстовый редактор\r\nПроизводитель: ООО «Пример»\r\nВерсия: 2.5\r\n"
                            "Размер файла: 1 234 567 байт\r\nФайл описания: Tools\\Editor\\readme.txt\r\n\r\n"
                            "Первая строка\r\n\r\nТретья"));

    // A megabyte of name and of path: the box gets a few thousand characters of each.
    const Program huge{std::wstring(1 << 20, L'я'), L"Games\\" + std::wstring(1 << 20, L'p') + L"\\x.exe", {}};
    const std::wstring text = detailsText(huge, {});
    QVERIFY(text.size() < 3 * kLongestText);
    std::wstring name(kLongestText, L'я'), path = L"Games\\";
    name += L"…\r\n";
    // "Games\" already uses 6 of the kLongestText units the path may keep.
    path.append(kLongestText - 6, L'p').append(L"…\r\n");
    QVERIFY(text.find(name) != std::wstring::npos);
    QVERIFY(text.find(path) != std::wstring::npos);

    // 999 and 1000 lie on either side of the first group separator.
    for (const auto &[bytes, expected] : {std::pair{0, "0 байт"},
                                          {999, "999 байт"},
                                          {1000, "1 000 байт"},
                                          {31744, "31 744 байт"},
                                          {1234567, "1 234 567 байт"}})
        QCOMPARE(q(sizeText(uint64_t(bytes))), QString::fromUtf8(expected));
}

void TestLauncherDetails::readmeNamesAndLines()
{
    // The names are given out of rank order, and those without a rank, such as readme.doc or
    // readme.txt.exe, drop out. Sorting as text works because the ranks have one digit.
    QStringList ranked;
    for (const wchar_t *name : {L"read me.txt", L"readme.txt", L"описание.txt", L"readme.htm", L"readme.doc",
                                L"readme.txt.exe", L"readme", L"readme.rtf", L"readme.html"})
        if (const auto rank = readmeRank(name))
            ranked << QString::number(*rank) + ":" + q(name);
    ranked.sort();
    QCOMPARE(ranked, (QStringList{"0:readme.txt", "1:readme.htm", "2:readme.html", "3:readme.rtf",
                                  QStringLiteral("4:описание.txt"), "5:read me.txt"}));
    QVERIFY(isTextReadme(L"описание.txt") && !isTextReadme(L"readme.htm"));

    // Leading blank lines are skipped, trailing blanks cut, CR LF, LF and CR all end a line.
    const std::wstring text = L"\r\n  \r\nПервая  \r\nвторая\nтретья\rчетвёртая\r\n\r\n\r\n";
    const auto lines = firstLines(text);
    QCOMPARE(lines.size(), size_t(4));
    QVERIFY(lines[0] == L"Первая" && lines[1] == L"вторая" && lines[2] == L"третья" && lines[3] == L"четвёртая");
    QCOMPARE(firstLines(text, 2).size(), size_t(2));
    // A single endless line is clipped as well; the extra unit is the ellipsis.
    QVERIFY(firstLines(std::wstring(1 << 20, L'x')).front().size() == kLongestText + 1);
}

QTEST_APPLESS_MAIN(TestLauncherDetails)
#include "tst_launcher_details.moc"
