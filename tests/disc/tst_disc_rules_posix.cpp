// What the disc image holds (Linux only, as the image is): the volume label and the capacity;
// and the catalogue check on what only Linux's file system can hold: links and names that
// Windows refuses.
#include "catalogue/cataloguecheck.h"
#include "disc/discimage.h"
#include "catalogue/discrules.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

class TestDiscRulesPosix : public QObject {
    Q_OBJECT
private slots:
    void labels_data();
    void labels();
    void defaultLabelFitsJoliet_data();
    void defaultLabelFitsJoliet();
    void isoFormOfLabel();
    void capacity();
    void linksAndNamesWindowsRefuses();
};

void TestDiscRulesPosix::labels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("storable");

    QTest::newRow("plain") << "Disc" << true;
    QTest::newRow("16 cyrillic") << QString(16, u'Ж') << true;
    QTest::newRow("spaces inside") << "Мои игры 2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("17 characters") << QString(17, u'a') << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("asterisk") << "a*" << false;
    QTest::newRow("semicolon") << "a;1" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80") << false;
}

void TestDiscRulesPosix::labels()
{
    QFETCH(QString, label);
    QFETCH(bool, storable);
    QCOMPARE(labelProblem(label).isEmpty(), storable);
}

void TestDiscRulesPosix::defaultLabelFitsJoliet_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("label");

    QTest::newRow("short") << "/media/Disc"
                           << "Disc";
    QTest::newRow("trailing slash") << "/media/Disc/"
                                    << "Disc";
    QTest::newRow("cut to 16") << "/home/u/Сборник программ 2026"
                               << "Сборник программ";
    // An emoji straddling the 16th place is dropped whole, not split into half a character.
    QTest::newRow("no half character") << QString::fromUtf8("/x/abcdefghijklmno\xF0\x9F\x98\x80") << "abcdefghijklmno";
}

void TestDiscRulesPosix::defaultLabelFitsJoliet()
{
    QFETCH(QString, folder);
    QFETCH(QString, label);
    QCOMPARE(defaultLabel(folder), label);
    QVERIFY(labelProblem(defaultLabel(folder)).isEmpty());
}

void TestDiscRulesPosix::isoFormOfLabel()
{
    QCOMPARE(isoLabel("My disc_2"), QByteArray("MY_DISC_2"));
    QCOMPARE(isoLabel("Игры"), QByteArray("____"));
}

void TestDiscRulesPosix::capacity()
{
    QCOMPARE(capacityBytes(700), qint64(700'000'000));
    checkCapacity(700'000'000, capacityBytes(700)); // exactly full fits
    try {
        checkCapacity(700'002'048, capacityBytes(700));
        QFAIL("an image over the capacity was accepted");
    } catch (const DiscError &error) {
        QVERIFY2(error.message().contains("700,0 МБ") && error.message().contains("ёмкость"),
                 qPrintable(error.message()));
    }
}

void TestDiscRulesPosix::linksAndNamesWindowsRefuses()
{
    QTemporaryDir outer;
    const QString folder = outer.filePath("Disc");
    makeFile(outer.filePath("outside.exe"), "MZ");
    QDir().mkpath(folder + "/Games");
    QVERIFY(QFile::link(outer.filePath("outside.exe"), folder + "/Games/link.exe"));
    // Present here, but names that the launcher on Windows would not open.
    makeFile(folder + "/Games/a|b/x.exe", "MZ");
    makeFile(folder + "/Games/CON/x.exe", "MZ");
    makeFile(folder + "/Games/trail./x.exe", "MZ");

    const QStringList paths{
        "Games\\link.exe", // a link to a file: the disc gets the file
        "Games\\a|b\\x.exe",
        "Games\\CON\\x.exe",
        "Games\\trail.\\x.exe",
    };
    QCOMPARE(missingCatalogueFiles(paths, folder),
             (QStringList{"Games\\a|b\\x.exe", "Games\\CON\\x.exe", "Games\\trail.\\x.exe"}));
}

QTEST_GUILESS_MAIN(TestDiscRulesPosix)
#include "tst_disc_rules_posix.moc"
