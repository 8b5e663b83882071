// The primary tree's names: the mapping to d-characters at level 3, the numbers that keep two
// mapped names apart, and the order of directory records.
#include "iso/isonames.h"

#include <QTest>
#include <string>
#include <vector>

using namespace quenlo::iso;

// Qt Test calls the slot ending in _data first, then runs its partner once for each row. A column
// must be fetched under the name and type it was declared with, or the test aborts.
class TestIsoNames : public QObject {
    Q_OBJECT
private slots:
    void mapsToDCharacters_data();
    void mapsToDCharacters();
    void equalNamesGetNumbers_data();
    void equalNamesGetNumbers();
    void ordersAsRecordsAre_data();
    void ordersAsRecordsAre();
};

void TestIsoNames::mapsToDCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("mapped");

    QTest::newRow("program") << "setup.exe" << false << "SETUP.EXE";
    // A file keeps its dot even with no extension after it.
    QTest::newRow("no dot") << "readme" << false << "README.";
    QTest::newRow("dot first") << ".profile" << false << ".PROFILE";
    // Only the last dot separates the extension; the earlier ones become underscores.
    QTest::newRow("dots inside") << "my.archive.tar.gz" << false << "MY_ARCHIVE_TAR.GZ";
    // One underscore for each UTF-16 unit: four letters give four.
    QTest::newRow("Cyrillic") << QStringLiteral("Игры.txt") << false << "____.TXT";
    // The name gives way to the extension: 27 letters and the 3 of TXT make 30.
    QTest::newRow("long name") << QString(40, u'a') + ".txt" << false << QString(27, u'A') + ".TXT";
    // A long extension is itself cut, here to 10, so it cannot crowd out the name.
    QTest::newRow("long extension") << "a." + QString(40, u'e') << false << "A." + QString(10, u'E');
    QTest::newRow("folder keeps no dot") << "v1.2 beta" << true << "V1_2_BETA";
    QTest::newRow("long folder") << QString(40, u'f') << true << QString(31, u'F');
}

void TestIsoNames::mapsToDCharacters()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, mapped);
    // QString::size() counts UTF-16 units, so text and length carry over unconverted.
    const std::u16string utf16(reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size()));
    QCOMPARE(QString::fromStdString(primaryName(utf16, folder)), mapped);
}

void TestIsoNames::equalNamesGetNumbers_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("unique");

    // The first holder keeps its name; later ones get a number before the dot, counting from 1.
    QTest::newRow("three alike") << QStringList{"A_B.TXT", "A_B.TXT", "A_B.TXT"} << false
                                 << QStringList{"A_B.TXT", "A_B1.TXT", "A_B2.TXT"};
    // The third name would become A_B1.TXT, but the second already holds that, so it moves on to
    // 2.
    QTest::newRow("a number already taken")
        << QStringList{"A_B.TXT", "A_B1.TXT", "A_B.TXT"} << false << QStringList{"A_B.TXT", "A_B1.TXT", "A_B2.TXT"};
    const QString full = QString(27, u'X') + ".TXT"; // 30 and the dot, the most a file's may be
    // With no room left the number replaces the last letter: 26 and the digit are 27 again.
    QTest::newRow("at the longest") << QStringList{full, full} << false << QStringList{full, QString(26, u'X') + "1.TXT"};
    QTest::newRow("folders") << QStringList{QString(31, u'_'), QString(31, u'_')} << true
                             << QStringList{QString(31, u'_'), QString(30, u'_') + "1"};
    QTest::newRow("nothing alike") << QStringList{"A.TXT", "B.TXT"} << false << QStringList{"A.TXT", "B.TXT"};
}

void TestIsoNames::equalNamesGetNumbers()
{
    QFETCH(QStringList, names);
    QFETCH(bool, folders);
    QFETCH(QStringList, unique);
    std::vector<std::string> mapped;
    for (const QString &name : names)
        mapped.push_back(name.toStdString());
    // Names change in place and keep their positions, so the result is compared index by index.
    // The flags run parallel to the names, one for each.
    makeUnique(mapped, std::vector<bool>(mapped.size(), folders));
    QStringList got;
    for (const std::string &name : mapped)
        got << QString::fromStdString(name);
    QCOMPARE(got, unique);
}

// Each row lists its pair in the expected order. In the first, plain text would put a-b.txt ahead,
// as '-' (0x2D) is below '.' (0x2E); padded, the space (0x20) after "a" wins.
void TestIsoNames::ordersAsRecordsAre_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // The name part padded with spaces comes first: unlike a plain comparison of the text.
    QTest::newRow("shorter name first") << "a.txt"
                                        << "a-b.txt";
    QTest::newRow("then the extension") << "a.bat"
                                        << "a.exe";
    // Case is not folded: Z is 0x5A, a is 0x61.
    QTest::newRow("units as numbers") << "Z.txt"
                                      << "a.txt";
    // Comparing little-endian bytes would fail here: 7A 00 against 4F 04.
    QTest::newRow("Cyrillic after Latin") << "z.txt" << QStringLiteral("я.txt");
    // Split at the first dot, the names would tie and "b.c" would sort before "c".
    QTest::newRow("last dot splits") << "a.c"
                                     << "a.b.c";
}

void TestIsoNames::ordersAsRecordsAre()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const std::u16string a(reinterpret_cast<const char16_t *>(first.utf16()), size_t(first.size()));
    const std::u16string b(reinterpret_cast<const char16_t *>(second.utf16()), size_t(second.size()));
    // Both directions are checked, so a result with a fixed sign cannot pass.
    QVERIFY(compareIdentifiers(a, b, false, false) < 0);
    QVERIFY(compareIdentifiers(b, a, false, false) > 0);
    QCOMPARE(compareIdentifiers(a, a, false, false), 0);
    // A folder's dot is part of its name.
    QVERIFY(compareIdentifiers(std::string_view("A.B"), std::string_view("A_"), true, true) < 0);
}

QTEST_GUILESS_MAIN(TestIsoNames)
#include "tst_iso_names.moc"
