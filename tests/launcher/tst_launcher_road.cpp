// The whole road: programs added in the wizard, Finish, and the launcher on the finished folder
// lists exactly the wizard's catalogue.
#include "catalogue/catalogue.h"
#include "testsupport.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"
#include "winerun.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

using namespace quenlo;
using namespace quenlo::testing;

// Fills the wizard's third page with three programs, finishes the form, and has the launcher list
// the finished folder under wine. The expected text is built from the page's own catalogue, so a
// disagreement between what the wizard writes and what the launcher reads shows up as a
// difference.
class TestLauncherRoad : public QObject {
    Q_OBJECT
private slots:
    void finishedFolderListsTheCatalogue();
};

void TestLauncherRoad::finishedFolderListsTheCatalogue()
{
    WizardFixture f;
    QDir().mkpath(f.appDir() + "EXE");
    QVERIFY(QFile::copy(wine::launcherExe(), f.appDir() + "EXE/Autorun.exe"));
    const QString program = f.scratch("src/Marker");
    QDir().mkpath(program);
    QVERIFY(QFile::copy(wine::markerExe(), program + "/marker.exe"));
    const QString target = f.scratch(QStringLiteral("Диск"));
    f.open("Games\r\n");
    f.reachPage3(target, "700");

    Page3Programs &p = *f.form().page3;
    const struct {
        QString name, category, serial;
    } programs[] = {
        {"Marker", "Games", ""}, {QStringLiteral("Редактор «Ё»"), QStringLiteral("Игры"), "AB-12 "}, {"Bare", "", ""}};
    for (const auto &added : programs) {
        p.FileDir->setText(program + "/marker.exe");
        p.Name->setText(added.name);
        p.Cat->setEditText(added.category);
        p.Ser->setText(added.serial);
        f.clickButton("Add");
    }
    // Mirrors the launcher's listing: one tab per level, UTF-8 text, a bare newline. A line at
    // depth 1 becomes a tab, its text and a newline.
    QByteArray expected;
    for (const auto &line : p.catalogue->lines())
        expected += QByteArray(line.depth, '\t') + line.text.toUtf8() + '\n';
    // Three programs at three lines each. Without this count an empty catalogue would match an
    // empty listing.
    QCOMPARE(p.catalogue->lines().size(), size_t(9));

    f.next();
    f.next();
    // Connected before the click, since a spy counts just the signals emitted after it is made.
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Finish");
    QCOMPARE(closed.count(), 1);

    const wine::Outcome listed = wine::list(target);
    QVERIFY(listed.finished);
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(QString::fromUtf8(listed.out), QString::fromUtf8(expected));
    QCOMPARE(readBytes(target + "/Autorun.exe"), readBytes(wine::launcherExe()));
}

QTEST_MAIN(TestLauncherRoad)
#include "tst_launcher_road.moc"
