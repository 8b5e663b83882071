// The Qt-free Files.txt rules, through the case table that the launcher's tests read too.
#include "catalogue/core/filestxtcore.h"
#include "catalogue/core/textencoding.h"
#include "base/codepage.h"
#include "encodingcases.h"
#include "filestxtcases.h"

#include <QTest>

using namespace quenlo::filestxt;
using quenlo::testing::kFilesTxtCases;
namespace cp1251 = quenlo::cp1251;

namespace {

// The launcher decodes with the system's code page 1251; here the program's code page module
// stands in for it.
QByteArray toUtf8(std::string_view bytes)
{
    return cp1251::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))).toUtf8();
}

// The bytes are copied, NUL bytes included, so the result does not depend on how long the viewed
// memory lives.
QByteArray view(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

class TestFilesTxtCore : public QObject {
    Q_OBJECT
private slots:
    void readsTheCaseTable_data();
    void readsTheCaseTable();
    void writesWhatItReads();
    void splitsLinesWithoutIndentRules();
    void readsEveryEncoding_data();
    void readsEveryEncoding();
};

void TestFilesTxtCore::readsTheCaseTable_data()
{
    // All columns are raw bytes, so a mismatch is reported on exactly what was read. An empty
    // levelError means that the case expects no level error.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<QByteArray>("levelError");
    for (const auto &c : kFilesTxtCases)
        QTest::newRow(c.name) << view(c.bytes) << view(c.outline) << view(c.levelError);
}

void TestFilesTxtCore::readsTheCaseTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, outline);
    QFETCH(QByteArray, levelError);
    const core::Parsed parsed = core::parse(std::string_view(bytes.data(), size_t(bytes.size())));
    QByteArray read;
    // The entries are folded back into one text, a tab for each level and a newline after each
    // entry: depth 2 with text "a" becomes "\t\ta\n". One comparison then covers depth, text,
    // order and count.
    for (const core::Entry &entry : parsed.entries)
        read += QByteArray(entry.depth, '\t') + toUtf8(entry.text) + '\n';
    QCOMPARE(read, outline);
    QCOMPARE(parsed.levelError ? toUtf8(parsed.levelError->message()) : QByteArray(), levelError);
}

void TestFilesTxtCore::writesWhatItReads()
{
    // The awkward entries are deliberate: text with its own leading blank, an empty text, and
    // bytes that are not valid UTF-8, which must pass through unchanged.
    const std::vector<core::Entry> entries{
        {0, "Editor"}, {1, "Games\\Editor\\editor.exe"}, {1, "No Serial"}, {0, " x\t"}, {1, ""}, {2, "\x98\xc8"}};
    const std::string bytes = core::format(entries);
    QCOMPARE(view(bytes), QByteArray("Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"
                                     " x\t\r\n\t\r\n\t\t\x98\xc8\r\n"));
    // A leading blank is a level when read back: " x" joins the record before it.
    const core::Parsed back = core::parse(bytes);
    QVERIFY(!back.levelError);
    QCOMPARE(back.entries.size(), entries.size());
    QCOMPARE(back.entries[3], (core::Entry{1, "x\t"}));
    // Entry 3 is left out because it is the one that changes: written at depth 0 as " x\t", it
    // comes back at depth 1 as "x\t", with its trailing tab kept.
    for (size_t i : {0, 1, 2, 4, 5})
        QVERIFY(back.entries[i] == entries[i]);
    QCOMPARE(view(core::format({})), QByteArray());
}

void TestFilesTxtCore::splitsLinesWithoutIndentRules()
{
    // CR LF, a lone LF and a lone CR each end one line. After "\t a" come the empty line ended by
    // LF, the empty one ended by CR, "b" ended by CR, and an empty one ended by CR LF. The final
    // break opens no sixth line.
    core::LineSplitter lines("\t a\r\n\n\rb\r\r\n");
    QStringList got;
    while (const auto line = lines.next())
        got << QString::fromLatin1(line->data(), qsizetype(line->size()));
    QCOMPARE(got, (QStringList{"\t a", "", "", "b", ""}));
}

void TestFilesTxtCore::readsEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("valid");
    for (const auto &c : quenlo::testing::kEncodingCases)
        QTest::newRow(c.name) << view(c.bytes) << view(c.outline) << view(c.encoding) << c.valid;
}

void TestFilesTxtCore::readsEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, outline);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, valid);
    const core::DecodedText decoded = core::decodeText(std::string_view(bytes.data(), size_t(bytes.size())));
    // Code page 1251 is compared as an empty name, so a table row for it leaves its encoding
    // column empty.
    QCOMPARE(decoded.encoding() == core::Encoding::Cp1251 ? QByteArray()
                                                          : QByteArray(core::encodingName(decoded.encoding())),
             encoding);
    QCOMPARE(decoded.valid(), valid);
    // This holds for invalid input as well: text reported as UTF-8 must be well formed even when
    // valid() is false.
    QVERIFY(!decoded.isUtf8() || core::isValidUtf8(decoded.text()));
    QByteArray read;
    core::parse(decoded.text(), [&](int depth, std::string_view text) {
        // Text that is already UTF-8 is taken as it is; running it through the 1251 decoder too
        // would garble every non-ASCII letter.
        read += QByteArray(depth, '\t') + (decoded.isUtf8() ? view(text) : toUtf8(text)) + '\n';
    });
    QCOMPARE(read, outline);
}

QTEST_APPLESS_MAIN(TestFilesTxtCore)
#include "tst_filestxt_core.moc"
