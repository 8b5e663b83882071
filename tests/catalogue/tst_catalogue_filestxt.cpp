// Files.txt as bytes: line ends, levels, placement, the level error, and the writer.
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "catalogue/filestxt.h"
#include "encodingcases.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using namespace quenlo;
using namespace quenlo::filestxt;

namespace {

// One item per entry in pre-order, ">" for each level of depth: {"A", ">B", "C"}.
QStringList outline(const Lines &lines)
{
    // Depth and text share one string, so {1, "B"} becomes ">B". A text that itself began with ">"
    // could not be told from a deeper entry, so the expected lists must avoid one.
    QStringList items;
    for (const Line &line : lines)
        items.append(QString(line.depth, u'>') + line.text);
    return items;
}

// Turns the notation of outline back into lines: ">>x" gives depth 2 and text "x". Only the
// leading ">" are counted, and blanks stay in the text.
Lines fromOutline(const QStringList &items)
{
    Lines lines;
    for (const QString &item : items) {
        int depth = 0;
        // The size is checked first, so an item made only of ">" ends the loop at its end and
        // gives an entry with empty text.
        while (depth < item.size() && item.at(depth) == u'>')
            ++depth;
        lines.push_back({depth, item.mid(depth)});
    }
    return lines;
}

// The catalogue the program saves, entry by entry as Add builds it.
void fill(Catalogue &catalogue, const QStringList &items)
{
    std::vector<QModelIndex> last; // the newest entry at each depth
    for (const Line &line : fromOutline(items)) {
        // Cutting the list to the new depth forgets entries at this level and below. For A, >B, >C
        // the list is [A, B] when C arrives; it shrinks to [A], A becomes the parent, and C is
        // appended. Items may go only one level deeper at a time, otherwise resize would add an
        // invalid index and the entry would lose its parent.
        last.resize(size_t(line.depth));
        last.push_back(catalogue.addChild(line.depth == 0 ? QModelIndex() : last[size_t(line.depth) - 1], line.text));
    }
}

} // namespace

// Most tests compare two views of the same bytes: parse(), which gives plain lines, and Catalogue,
// which loads, edits and writes them. The helpers above translate both to and from short lists of
// strings. Each test makes its own Catalogue and, where it needs a file, its own temporary folder.
class TestFilesTxt : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void levelError_data();
    void levelError();
    void writes_data();
    void writes();
    void refusesTextOutsideCodePage();
    void roundTripsByteForByte_data();
    void roundTripsByteForByte();
    void readsEveryEncodingAndWrites1251_data();
    void readsEveryEncodingAndWrites1251();
    void unstorableEntriesKeptUntilChanged();
    void refusesFileLargerThanAnyCatalogue();
    void refusesFirstEntryThatReadsAsAMark_data();
    void refusesFirstEntryThatReadsAsAMark();
    void refusesBytesThatReadAsUtf8();
};

void TestFilesTxt::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // Four rows expect this same list, because the kind of line break and a missing last break
    // must not change what is read.
    const QStringList abcd{"A", ">B", ">C", "D"};

    // Line ends
    QTest::newRow("CR LF") << QByteArray("A\r\n\tB\r\n\tC\r\nD\r\n") << abcd;
    QTest::newRow("LF") << QByteArray("A\n\tB\n\tC\nD\n") << abcd;
    QTest::newRow("CR") << QByteArray("A\r\tB\r\tC\rD\r") << abcd;
    QTest::newRow("no break after last line") << QByteArray("A\r\n\tB\r\n\tC\r\nD") << abcd;
    // Only CR followed by LF is a single break. LF CR is two, so an empty entry appears after each
    // text, and the final CR ends the last empty entry without starting another.
    QTest::newRow("LF CR adds empty entries")
        << QByteArray("A\n\r\tB\n\rC\n\r") << QStringList{"A", "", ">B", "", "C", ""};
    QTest::newRow("CR CR LF") << QByteArray("A\r\r\nB") << QStringList{"A", "", "B"};
    QTest::newRow("LF LF") << QByteArray("A\n\nB") << QStringList{"A", "", "B"};
    QTest::newRow("only a line break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty file") << QByteArray() << QStringList{};

    // Levels: TABs and SPACEs in any mix, each one level
    QTest::newRow("first line indented") << QByteArray("\tA\r\n\tB\r\n") << QStringList{"A", ">B"};
    QTest::newRow("first line deep, then level 0") << QByteArray("\t \tA\r\nB\r\n") << QStringList{"A", "B"};
    // The first line goes to level 0 however many blanks precede it, and those blanks are not
    // subtracted from later lines. The single SPACE before B therefore still means level 1.
    QTest::newRow("first line deep, then level 1") << QByteArray("\t\t\tA\r\n B\r\n") << QStringList{"A", ">B"};
    QTest::newRow("SPACE is a level") << QByteArray("A\r\n B\r\n") << QStringList{"A", ">B"};
    QTest::newRow("mixed blanks") << QByteArray("A\r\n\tB\r\n \tC\r\n\t D\r\n\t\t E\r\n")
                                  << QStringList{"A", ">B", ">>C", ">>D", ">>>E"};
    QTest::newRow("blank-only lines") << QByteArray("A\r\n\t\r\n \t\r\n \r\n") << QStringList{"A", ">", ">>", ">"};
    QTest::newRow("blanks inside and at the end stay")
        << QByteArray("A  b \t\r\n\tc d  \r\n") << QStringList{"A  b \t", ">c d  "};

    // Placement: sibling, child, back to an ancestor's level
    QTest::newRow("back two levels") << QByteArray("A\r\n\tB\r\n\t\tC\r\nD\r\n") << QStringList{"A", ">B", ">>C", "D"};
    QTest::newRow("back one level") << QByteArray("A\r\n\tB\r\n\t\tC\r\n\tD\r\n") << QStringList{"A", ">B", ">>C", ">D"};
    // The SPACE before Q counts as one level, so Q becomes a child of P, and the path after it is
    // Q's sibling and not its child.
    QTest::newRow("program entry with a leading SPACE joins the record before")
        << QByteArray("P\r\n\tGames\\P\\p.exe\r\n\tNo Serial\r\n Q\r\n\tGames\\Q\\q.exe\r\n")
        << QStringList{"P", ">Games\\P\\p.exe", ">No Serial", ">Q", ">Games\\Q\\q.exe"};
    QTest::newRow("empty line between records") << QByteArray("P\r\n\tp\r\n\ts\r\n\r\nQ\r\n\tq\r\n\tt\r\n")
                                                << QStringList{"P", ">p", ">s", "", "Q", ">q", ">t"};
    // The parent is the nearest entry before it that is one level up, even when that entry is
    // empty: B belongs to the empty entry and not to A.
    QTest::newRow("child of an LF CR empty entry") << QByteArray("A\n\r\tB\r\n") << QStringList{"A", "", ">B"};

    // Nothing from a NUL on counts; no other byte is special
    QTest::newRow("NUL inside a line") << QByteArray("A\r\nB\0C\r\nD\r\n", 12) << QStringList{"A", "B"};
    QTest::newRow("NUL first") << QByteArray("\0A\r\n", 4) << QStringList{};
    QTest::newRow("NUL after a break") << QByteArray("A\r\n\0\tB\r\n", 8) << QStringList{"A"};
    // The TAB before the NUL has already started a line, so an entry with empty text remains at
    // level 1. In the row above, the NUL follows the break directly and no entry is made.
    QTest::newRow("NUL cuts the blanks of a line") << QByteArray("A\r\n\t\0B", 6) << QStringList{"A", ">"};
    QTest::newRow("0x1A line") << QByteArray("A\r\n\x1a\r\nB\r\n") << QStringList{"A", QString(QChar(0x1a)), "B"};
    // The literal is split before "1" because a hexadecimal escape takes every hex digit that
    // follows, and "\xb91" would be one oversized character.
    QTest::newRow("Windows-1251 text") << QByteArray("\xc8\xe3\xf0\xfb\r\n\t\xb9"
                                                     "1\r\n")
                                       << QStringList{"Игры", ">№1"};
}

void TestFilesTxt::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const Parsed parsed = parse(bytes);
    QCOMPARE(outline(parsed.lines), expected);
    QVERIFY(!parsed.levelError);
}

// A line may be at most one level deeper than the one before it. Reading stops at the first line
// that breaks this; kept lists what was read up to there, and the message gives the level counted
// and the text without its leading blanks.
void TestFilesTxt::levelError_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("two levels deeper") << QByteArray("A\r\n\t\tB\r\n") << QStringList{"A"}
                                       << "Invalid level (2) for item \"B\"";
    QTest::newRow("path entry with two leading SPACEs")
        << QByteArray("P\r\n\t  Games\\P\\p.exe\r\n\tNo Serial\r\n") << QStringList{"P"}
        << "Invalid level (3) for item \"Games\\P\\p.exe\"";
    QTest::newRow("later lines are not read") << QByteArray("A\r\n\tB\r\n\t\t\t C d \r\nE\r\n")
                                              << QStringList{"A", ">B"} << "Invalid level (4) for item \"C d \"";
    // A has two TABs but is placed at level 0 as the first line. B's two TABs are counted in full,
    // so it is a jump from 0 to 2.
    QTest::newRow("second line after an indented first line")
        << QByteArray("\t\tA\r\n\t\tB\r\n") << QStringList{"A"} << "Invalid level (2) for item \"B\"";
    QTest::newRow("empty text, level from SPACEs")
        << QByteArray("A\n   \n") << QStringList{"A"} << "Invalid level (3) for item \"\"";
    // The text must reach the message unchanged; a "%1" in it must not be filled in as a
    // placeholder.
    QTest::newRow("percent signs are text")
        << QByteArray("A\r\n\t\t%1 %s\r\n") << QStringList{"A"} << "Invalid level (2) for item \"%1 %s\"";
}

void TestFilesTxt::levelError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, kept);
    QFETCH(QString, message);
    const Parsed parsed = parse(bytes);
    QCOMPARE(outline(parsed.lines), kept);
    // Must come before the next line, which dereferences the error.
    QVERIFY(parsed.levelError);
    QCOMPARE(parsed.levelError->message, message);
}

void TestFilesTxt::writes_data()
{
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty catalogue, 0 bytes") << QStringList{} << QByteArray();
    QTest::newRow("program record") << QStringList{"Editor", ">Games\\Editor\\editor.exe", ">No Serial"}
                                    << QByteArray("Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n");
    QTest::newRow("A B C D") << QStringList{"A", ">B", ">C", "D"} << QByteArray("A\r\n\tB\r\n\tC\r\nD\r\n");
    // The writer puts one TAB per level before the text and changes nothing in it. parse would
    // count the blanks in "\t  path" as levels, three in all, so this row checks writing alone.
    QTest::newRow("blanks kept as they are")
        << QStringList{" Q ", ">  path", ">>x\t "} << QByteArray(" Q \r\n\t  path\r\n\t\tx\t \r\n");
    QTest::newRow("empty texts") << QStringList{"", ">"} << QByteArray("\r\n\t\r\n");
    QTest::newRow("Windows-1251 bytes") << QStringList{"Игры", ">№1 ё"}
                                        << QByteArray("\xc8\xe3\xf0\xfb\r\n\t\xb9"
                                                      "1 \xb8\r\n");
}

void TestFilesTxt::writes()
{
    QFETCH(QStringList, catalogue);
    QFETCH(QByteArray, bytes);
    Catalogue written;
    fill(written, catalogue);
    QCOMPARE(written.fileBytes(), bytes);
}

// Adding an entry throws before the catalogue changes. In the first call "A" is added and the
// second item refused, in the second call the only item is refused, so just "A" is left to write.
void TestFilesTxt::refusesTextOutsideCodePage()
{
    Catalogue catalogue;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fill(catalogue, {"A", QString::fromUtf8(">编辑器")}));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fill(catalogue, {QString::fromUtf8("café")}));
    QCOMPARE(catalogue.fileBytes(), QByteArray("A\r\n"));
}

void TestFilesTxt::roundTripsByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The leading "X" keeps the TAB and SPACE bytes inside the text; at the front they would count
    // as levels. NUL is left out because it ends the file, CR and LF because they end the line.
    QByteArray everyByte("X");
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte.append(char(b));
    QTest::newRow("every byte but NUL, CR, LF") << everyByte + "\r\n\t" + everyByte + "\r\n\t\t" + everyByte + "\r\n";
    QTest::newRow("0x98") << QByteArray("\x98\r\n\t\x98 \x98\r\n");
    QTest::newRow("records with an empty entry")
        << QByteArray("P\r\n\tGames\\P\\p.exe\r\n\t\r\n\r\nQ\r\n\t\\Q\\q.exe\r\n\tNo Serial\r\n");
    QTest::newRow("deep and back") << QByteArray("A\r\n\tB\r\n\t\tC\r\n\t\t\tD\r\nE\r\n\tF\r\n");
}

// The bytes can match only because the rows already use CR LF and end with a break, as the writer
// does. The lines are compared as well, so that a catalogue and a bare parse are known to agree.
void TestFilesTxt::roundTripsByteForByte()
{
    QFETCH(QByteArray, bytes);
    const Parsed parsed = parse(bytes);
    QVERIFY(!parsed.levelError);
    Catalogue catalogue;
    catalogue.loadBytes(bytes);
    QCOMPARE(catalogue.lines(), parsed.lines);
    const QByteArray written = catalogue.fileBytes();
    QCOMPARE(written, bytes);
    QCOMPARE(parse(written).lines, parsed.lines);
}

void TestFilesTxt::readsEveryEncodingAndWrites1251_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<bool>("valid");
    // The sizes are passed along because the UTF-16 cases contain NUL bytes, where a plain pointer
    // would end the data.
    for (const auto &c : quenlo::testing::kEncodingCases)
        QTest::newRow(c.name) << QByteArray(c.bytes.data(), qsizetype(c.bytes.size()))
                              << QByteArray(c.outline.data(), qsizetype(c.outline.size())) << c.valid;
}

// What the catalogue shows is the file's text; what it writes is that text in Windows-1251, and
// reading that back gives the same catalogue.
void TestFilesTxt::readsEveryEncodingAndWrites1251()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, outline);
    QFETCH(bool, valid);
    Catalogue catalogue;
    const Reading reading = catalogue.readBytes(bytes);
    QVERIFY(!reading.levelError);
    QCOMPARE(reading.decodedWhole, valid);
    // faithful() follows the decoding and not the code page: the "outside Windows-1251" case is
    // faithful although some of its text cannot be stored.
    QCOMPARE(reading.faithful(), valid);
    QByteArray shown;
    for (const Line &line : catalogue.lines())
        shown += QByteArray(line.depth, '\t') + line.text.toUtf8() + '\n';
    QCOMPARE(shown, outline);
    const Parsed parsed = parse(bytes);
    QCOMPARE(parsed.lines, catalogue.lines());
    QCOMPARE(parsed.encoding, reading.encoding);
    QCOMPARE(reading.unstorable, catalogue.unstorableTexts());
    // Covers foreign letters, and also U+FFFD put in place of bad bytes, since Windows-1251 has
    // neither. Such a catalogue cannot be written, so the row ends here.
    if (!reading.unstorable.isEmpty())
        return; // the next test
    const QByteArray written = catalogue.fileBytes();
    Catalogue back;
    // The written bytes carry no mark, so the reader has to recognise them again. "Игра" becomes
    // C8 E3 F0 E0; in UTF-8, C8 needs a byte from 80 to BF after it, so E3 rules UTF-8 out.
    QCOMPARE(back.readBytes(written).encoding, Encoding::Cp1251);
    QCOMPARE(back.lines(), catalogue.lines());
}

void TestFilesTxt::unstorableEntriesKeptUntilChanged()
{
    Catalogue catalogue;
    const Reading reading = catalogue.readBytes(QStringLiteral("Игра 游戏\r\n\tИгры\\Игра\\a.exe\r\n\tNo Serial\r\n"
                                                               "Ёлка\r\n\tИгры\\Ёлка\\ё😀.exe\r\n")
                                                    .toUtf8());
    QCOMPARE(reading.encoding, Encoding::Utf8);
    // Entries are numbered in file order from 0, so these are entries 0 and 4: reading keeps them
    // as they are, while addChild would refuse the same text.
    QCOMPARE(reading.unstorable, QStringList({QStringLiteral("Игра 游戏"), QStringLiteral("Игры\\Ёлка\\ё😀.exe")}));
    QCOMPARE(catalogue.text(catalogue.entryAt(0)), QStringLiteral("Игра 游戏"));
    // The save names them and writes nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath("Files.txt");
    try {
        catalogue.save(file);
        QFAIL("saved");
    } catch (const RuntimeError &error) {
        QVERIFY(error.message().contains(QStringLiteral("«Игра 游戏»")));
        QVERIFY(error.message().contains(QStringLiteral("«Игры\\Ёлка\\ё😀.exe»")));
    }
    // The check of the text has to come before the file is opened for writing; otherwise a refused
    // save would leave an empty file or destroy an older one.
    QVERIFY(!QFileInfo::exists(file));
    // One edited, the other removed with its record: Windows-1251 holds the rest.
    catalogue.setText(catalogue.entryAt(0), QStringLiteral("Игра"));
    // Entry 3 is "Ёлка", and its path, entry 4, goes with it. Changing the text of entry 0 above
    // did not shift the numbers.
    catalogue.remove(catalogue.entryAt(3));
    QVERIFY(catalogue.unstorableTexts().isEmpty());
    catalogue.save(file);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(),
             QByteArray("\xc8\xe3\xf0\xe0\r\n\t\xc8\xe3\xf0\xfb\\\xc8\xe3\xf0\xe0\\a.exe\r\n\tNo Serial\r\n"));
}

void TestFilesTxt::refusesFileLargerThanAnyCatalogue()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Files.txt");
    QFile big(file);
    QVERIFY(big.open(QIODevice::WriteOnly));
    // The cast comes before the addition, so the sum is made in 64 bits.
    QVERIFY(big.resize(qint64(core::kLargestFile) + 1)); // sparse: nothing is written
    big.close();
    Catalogue catalogue;
    // Gives the catalogue something to lose: a refused read must leave this entry in place and
    // must not take over the file as the one it is saved in.
    catalogue.addChild({}, QStringLiteral("kept"));
    try {
        catalogue.read(file);
        QFAIL("read");
    } catch (const RuntimeError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("больше 128 МБ")), qPrintable(error.message()));
    }
    QCOMPARE(catalogue.entryCount(), 1);
    QVERIFY(!catalogue.savedIn(file));
    // The largest allowed is read.
    QVERIFY(big.resize(qint64(core::kLargestFile)));
    catalogue.read(file);
    QCOMPARE(catalogue.entryCount(), 0); // all NUL: an empty catalogue
}

// In Windows-1251 "я" is FF and "ю" is FE, so "яю" begins with FF FE and "юя" with FE FF; "п»ї" is
// EF BB BF. A capital "Я" is DF, so "Яю" matches no mark.
void TestFilesTxt::refusesFirstEntryThatReadsAsAMark_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("written");
    QTest::newRow("яю: UTF-16 LE") << QStringLiteral("яюшка") << false;
    QTest::newRow("юя: UTF-16 BE") << QStringLiteral("юя") << false;
    QTest::newRow("п»ї: UTF-8") << QStringLiteral("п»ї игра") << false;
    QTest::newRow("я alone") << QStringLiteral("я") << true;
    QTest::newRow("Яю in capitals") << QStringLiteral("Яюшка") << true;
}

// A file that begins like a byte-order mark would come back as Unicode garbage: the save refuses.
void TestFilesTxt::refusesFirstEntryThatReadsAsAMark()
{
    QFETCH(QString, first);
    QFETCH(bool, written);
    Catalogue catalogue;
    // The third entry starts with the same two letters, but a mark counts only at the start of the
    // file, so it must not cause a refusal.
    fill(catalogue, {first, ">Игры\\a.exe", "яю later is fine"});
    try {
        const QByteArray bytes = catalogue.fileBytes();
        QVERIFY(written);
        Catalogue back;
        back.loadBytes(bytes);
        QCOMPARE(back.lines(), catalogue.lines());
    } catch (const RuntimeError &error) {
        // Both outcomes are checked in one body: bytes returned for a row that expects a refusal
        // fail above, and a refusal of a harmless row fails here.
        QVERIFY(!written);
        QVERIFY2(error.message().contains(QStringLiteral("«%1»").arg(first)), qPrintable(error.message()));
    }
}

// Cyrillic capitals before "Ё" are valid UTF-8 in Windows-1251 bytes; one ordinary word is not.
void TestFilesTxt::refusesBytesThatReadAsUtf8()
{
    Catalogue catalogue;
    // "ИЁ" is C8 A8 and "ВЁ" is C2 A8, both well-formed two-byte UTF-8 sequences. With nothing
    // else outside ASCII, the reader would take the whole file for UTF-8.
    fill(catalogue, {QStringLiteral("ИЁ"), QStringLiteral(">ВЁ")});
    try {
        catalogue.fileBytes();
        QFAIL("written");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), readsAsUtf8Text());
    }
    // One word that is not valid UTF-8 is enough to make the whole file read as Windows-1251, so
    // the same two entries can now be written and come back unchanged.
    catalogue.addChild({}, QStringLiteral("Игра"));
    Catalogue back;
    back.loadBytes(catalogue.fileBytes());
    QCOMPARE(back.lines(), catalogue.lines());
}

// No application object is created, so code reached from these tests cannot rely on
// QCoreApplication or an event loop.
QTEST_APPLESS_MAIN(TestFilesTxt)
#include "tst_catalogue_filestxt.moc"
