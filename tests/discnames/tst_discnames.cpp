// What a Windows disc can hold: names, letter case and the catalogue's path entries.
#include "discnames/discnames.h"
#include "entrycases.h"

#include <QChar>
#include <QStringList>
#include <QTest>

using namespace quenlo::discnames;
using quenlo::testing::kEntryCases;

// Lets the enum travel through QTest's data columns, which store values as QVariant. The macro has
// to stand at global scope, outside any namespace, and before the first addColumn or QFETCH that
// uses the type.
Q_DECLARE_METATYPE(NameFault)

namespace {

// Copies by explicit length rather than up to a terminator. The "NUL" row is a string of one zero
// unit; read as a terminated string it would arrive empty and test the wrong fault. Lone
// surrogates pass through unchanged too, as no conversion takes place.
std::u16string u16(const QString &s)
{
    return std::u16string(QStringView(s).utf16(), size_t(s.size()));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot named without that ending, so the two must be renamed together.
class TestDiscNames : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void upperCaseAgreesWithUnicodeOverTheBmp();
    void sameNames_data();
    void sameNames();
    void collisionsInOneFolder();
    void entries_data();
    void entries();
    void badEntryNamesItsComponent();
    void jolietPaths();
};

void TestDiscNames::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<NameFault>("fault");
    QTest::newRow("plain") << "editor.exe" << NameFault::None;
    QTest::newRow("Cyrillic and blanks") << "Игры и программы" << NameFault::None;
    QTest::newRow("leading dot") << ".config" << NameFault::None;
    QTest::newRow("leading blank") << " a" << NameFault::None;
    // The limit counts UTF-16 units, not bytes: 103 of these letters take 206 bytes in UTF-8 and
    // still fit, while 104 units are too many even in ASCII.
    QTest::newRow("103 characters") << QString(103, u'я') << NameFault::None;
    QTest::newRow("104 characters") << QString(104, u'a') << NameFault::TooLong;
    QTest::newRow("empty") << "" << NameFault::Empty;
    QTest::newRow("dot") << "." << NameFault::DotName;
    QTest::newRow("two dots") << ".." << NameFault::DotName;
    // Just one and two dots are the special folder names. Three dots fall under the rule on how a
    // name ends, so the expected fault differs from the two rows above.
    QTest::newRow("three dots") << "..." << NameFault::TrailingDotOrSpace;
    QTest::newRow("trailing dot") << "Tools." << NameFault::TrailingDotOrSpace;
    QTest::newRow("trailing space") << "trail " << NameFault::TrailingDotOrSpace;
    // The character sits between two letters so that no rule about the start or the end of a name
    // can answer first. The semicolon is refused along with the characters Windows itself forbids.
    for (const QChar c : QStringLiteral("<>:\"/\\|?*;"))
        QTest::newRow(qPrintable(QStringLiteral("character %1").arg(c)))
            << QStringLiteral("a%1b").arg(c) << NameFault::ForbiddenCharacter;
    QTest::newRow("tab") << "a\tb" << NameFault::ForbiddenCharacter;
    QTest::newRow("unit separator") << "a\x1f" << NameFault::ForbiddenCharacter;
    // Built from a QChar because a string literal would end at the zero and give an empty name.
    QTest::newRow("NUL") << QString(QChar(0)) << NameFault::ForbiddenCharacter;
    QTest::newRow("emoji") << QString::fromUtf8("smile\xF0\x9F\x98\x80.txt") << NameFault::OutsideUcs2;
    // The second half of a surrogate pair with no first half: it is one unit long, yet stands for
    // no character.
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) << NameFault::OutsideUcs2;
    for (const char *device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9", "CONIN$", "CONOUT$"})
        QTest::newRow(device) << device << NameFault::ReservedName;
    // The reserved word is looked for in the part before the first dot, without its trailing
    // blanks and whatever its case: "nul.tar.gz" gives "nul" and "COM1 .txt" gives "COM1", both
    // refused. That part must match whole, so "console" passes, and so does "a.CON", whose part is
    // "a".
    QTest::newRow("lower case") << "con" << NameFault::ReservedName;
    QTest::newRow("with extension") << "aux.txt" << NameFault::ReservedName;
    QTest::newRow("two extensions") << "nul.tar.gz" << NameFault::ReservedName;
    QTest::newRow("blank before dot") << "COM1 .txt" << NameFault::ReservedName;
    // Windows takes the superscript digits one to three for port numbers as well, so this is as
    // reserved as COM1.
    QTest::newRow("superscript digit") << "COM\u00b9" << NameFault::ReservedName;
    QTest::newRow("port 0") << "LPT0" << NameFault::None;
    QTest::newRow("port 10") << "COM10" << NameFault::None;
    QTest::newRow("device as prefix") << "console.exe" << NameFault::None;
    QTest::newRow("device after dot") << "a.CON" << NameFault::None;
    QTest::newRow("Cyrillic lookalike") << "СОМ1" << NameFault::None; // С, О and М are Cyrillic
}

void TestDiscNames::names()
{
    QFETCH(QString, name);
    QFETCH(NameFault, fault);
    QCOMPARE(nameFault(u16(name)), fault);
}

// Windows ignores case by one upper-case form per unit; ours must be Unicode's simple mapping,
// unit for unit, with no exceptions.
void TestDiscNames::upperCaseAgreesWithUnicodeOverTheBmp()
{
    QStringList differences;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // Surrogates are halves of characters and have no case of their own.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // The one-to-one mapping from the Unicode tables built into Qt. Letters whose upper case
        // takes several characters, such as the sharp s, stay as they are here.
        const char32_t expected = QChar::toUpper(c);
        const char16_t got = upperCase(char16_t(c));
        // Differences are gathered instead of asserted on the spot, so one wrong letter does not
        // end the sweep before the rest is compared.
        if (got != expected)
            differences << QStringLiteral("U+%1: %2 instead of %3")
                               .arg(uint(c), 4, 16, QChar(u'0'))
                               .arg(uint(got), 4, 16, QChar(u'0'))
                               .arg(uint(expected), 4, 16, QChar(u'0'));
    }
    // The lists are compared item by item, so an intended exception would have to be written here
    // in exactly the text built above and in code point order.
    const QStringList deliberate; // none
    QCOMPARE(differences, deliberate);
}

void TestDiscNames::sameNames_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("ASCII") << "a.txt"
                           << "A.TXT" << true;
    QTest::newRow("Cyrillic") << "Игры"
                              << "ИГРЫ" << true;
    QTest::newRow("Cyrillic yo") << "Ёлка"
                                 << "ёЛКА" << true;
    QTest::newRow("Ukrainian") << "їжак ґанок"
                               << "ЇЖАК ҐАНОК" << true;
    QTest::newRow("Greek") << "αβγ"
                           << "ΑΒΓ" << true;
    QTest::newRow("Latin with accents") << "café"
                                        << "CAFÉ" << true;
    QTest::newRow("different letters") << "Games"
                                       << "Gamez" << false;
    QTest::newRow("different lengths") << "Games"
                                       << "Game" << false;
    // The comparison goes unit by unit, so 6 units cannot equal 7. Full case conversion would turn
    // the first name into the second, which is not how names are matched here.
    QTest::newRow("sharp s has no single upper case") << "straße"
                                                      << "STRASSE" << false;
    QTest::newRow("Latin and Cyrillic lookalikes") << "COM"
                                                   << "СОМ" << false;
}

void TestDiscNames::sameNames()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(sameName(u16(a), u16(b)), same);
    // Asked both ways round, as the answer must not depend on which name comes first.
    QCOMPARE(sameName(u16(b), u16(a)), same);
}

void TestDiscNames::collisionsInOneFolder()
{
    // Groups hold indexes into this list, not names. "dir" at 0 meets "Dir" at 5, "a.txt" at 1
    // meets 4 and 7, "Игры" at 2 meets 6, and "b" at 3 is in no group as it has no partner. Groups
    // follow their first member and indexes rise within each; the exact comparison below relies on
    // both orders.
    const std::vector<std::u16string> names{u"dir", u"a.txt", u"Игры", u"b", u"A.TXT", u"Dir", u"ИГРЫ", u"a.TxT"};
    const auto groups = caseCollisions(names);
    const std::vector<std::vector<size_t>> expected{{0, 5}, {1, 4, 7}, {2, 6}};
    QVERIFY(groups == expected);
    QVERIFY(caseCollisions({u"a", u"b", u"ab"}).empty());
}

void TestDiscNames::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("components"); // joined by "\"; null: refused
    for (const auto &c : kEntryCases)
        QTest::newRow(c.name) << QString::fromUtf16(c.entry)
                              << (c.components ? QString::fromUtf16(c.components) : QString());
}

void TestDiscNames::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, components);
    const EntryCheck check = checkEntry(u16(entry));
    QCOMPARE(check.fault == EntryFault::None, !components.isNull());
    QStringList got;
    for (const std::u16string &c : check.components)
        got << QString::fromStdU16String(c);
    // A refused entry must hand back no components either: for a reserved folder under Games, a
    // leftover "Games" would fail here. Null and empty strings compare equal in Qt, so the
    // explicit choice merely spells out the intent.
    QCOMPARE(got.join(u'\\'), components.isNull() ? QString() : components);
}

void TestDiscNames::badEntryNamesItsComponent()
{
    const EntryCheck reserved = checkEntry(u"Games\\CON\\x.exe");
    QCOMPARE(reserved.fault, EntryFault::BadName);
    QVERIFY(reserved.badName == u"CON");
    QCOMPARE(reserved.nameFault, NameFault::ReservedName);
    const EntryCheck parent = checkEntry(u"Games\\..\\x.exe");
    QVERIFY(parent.badName == u"..");
    QCOMPARE(parent.nameFault, NameFault::DotName);
    QCOMPARE(checkEntry(u"\\\\server\\share\\x.exe").fault, EntryFault::Absolute);
    // Two separators in either direction already make an absolute path, even with nothing after
    // them. A single one is just an empty category with no name to follow, hence Empty below.
    QCOMPARE(checkEntry(u"\\\\").fault, EntryFault::Absolute);
    QCOMPARE(checkEntry(u"\\/").fault, EntryFault::Absolute);
    QCOMPARE(checkEntry(u"\\").fault, EntryFault::Empty);
}

// The arguments are the length of the parent path and the length of the name; a parent that is not
// empty costs one more for the separator. The total may reach 120.
void TestDiscNames::jolietPaths()
{
    QVERIFY(!pathTooLong(0, 103));
    QVERIFY(!pathTooLong(19, 100)); // 19 + "/" + 100 = 120
    QVERIFY(pathTooLong(20, 100));
    QVERIFY(pathTooLong(0, 121));
    // 17 + 1 + 103 = 121, although 103 alone is within the limit for a name.
    QVERIFY(pathTooLong(17, 103)); // a name that fits, too deep
}

QTEST_APPLESS_MAIN(TestDiscNames)
#include "tst_discnames.moc"
