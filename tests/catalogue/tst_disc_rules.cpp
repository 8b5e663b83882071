// The catalogue checked against the folder on disk, and the lists in the messages about it.
#include "catalogue/cataloguecheck.h"
#include "catalogue/discrules.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

class TestDiscRules : public QObject {
    Q_OBJECT
private slots:
    void catalogueAgainstFolder();
    void listNamesFewAndCount();
};

void TestDiscRules::catalogueAgainstFolder()
{
    QTemporaryDir outer;
    const QString folder = outer.filePath("Disc");
    makeFile(folder + "/Games/Editor/editor.exe", "MZ");
    makeFile(folder + "/Tool/tool.exe", "MZ");
    makeFile(folder + "/Games/Editor/.setup.exe.quenlo-0123456789abcdef.tmp", "MZ, half copied");
    makeFile(outer.filePath("outside.exe"), "MZ");
    QDir().mkpath(folder + "/Games/Folder.exe");

    const QStringList paths{
        "Games\\Editor\\editor.exe", // present
        "Games\\Editor\\missing.exe",
        "Games\\Folder.exe", // a folder, not a program
        "..\\outside.exe",   // leaves the folder
        "Games\\..\\..\\outside.exe",
        "\\Tool\\tool.exe",            // empty category: at the root
        "Games\\\\Editor\\editor.exe", // a doubled separator reads as one
        "C:\\Games\\Editor\\editor.exe",
        "Games\\Editor\\.setup.exe.quenlo-0123456789abcdef.tmp", // never on the disc
        "",
        "Games/Editor/editor.exe", // Windows' other separator
    };
    QCOMPARE(
        missingCatalogueFiles(paths, folder),
        (QStringList{"Games\\Editor\\missing.exe", "Games\\Folder.exe", "..\\outside.exe", "Games\\..\\..\\outside.exe",
                     "C:\\Games\\Editor\\editor.exe", "Games\\Editor\\.setup.exe.quenlo-0123456789abcdef.tmp", ""}));
    // The folder as Windows writes it holds the same.
    QCOMPARE(missingCatalogueFiles(paths, QDir::toNativeSeparators(folder)), missingCatalogueFiles(paths, folder));
}

void TestDiscRules::listNamesFewAndCount()
{
    QCOMPARE(listFew({"a", "b"}, 5), QString("a\nb\n(всего: 2)"));
    QCOMPARE(listFew({"a", "b", "c", "d"}, 2), QString("a\nb\n…\n(всего: 4)"));
}

QTEST_GUILESS_MAIN(TestDiscRules)
#include "tst_disc_rules.moc"
