// The real Autorun.exe under wine with damaged files on the disc: programs cut short at every
// 512-byte point and at the edges of their resource section, the launcher itself among them, a
// cut icon file and a cut shortcut. Nothing crashes: every program is listed, the damaged ones
// without icon and details, and the window works to its last program.
#include "testsupport.h"
#include "winerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace quenlo::testing;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

unsigned number(const QByteArray &b, qsizetype at, int size)
{
    unsigned v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | uchar(b[at + i]);
    return v;
}

// Where the resource section's raw data starts and ends in the file.
std::pair<qsizetype, qsizetype> resourceSection(const QByteArray &exe)
{
    const qsizetype pe = number(exe, 0x3c, 4), sections = pe + 24 + number(exe, pe + 20, 2);
    for (unsigned i = 0; i < number(exe, pe + 6, 2); ++i) {
        const qsizetype at = sections + 40 * i;
        if (exe.mid(at, 5) == ".rsrc")
            return {number(exe, at + 20, 4), number(exe, at + 20, 4) + number(exe, at + 16, 4)};
    }
    return {-1, -1};
}

// Each 512-byte point (or each `step` bytes inside the resources), the edges of the resource
// section and of its first directory, and the whole file.
std::set<qsizetype> cutPoints(const QByteArray &exe, qsizetype step, bool everywhere)
{
    const auto [start, end] = resourceSection(exe);
    std::set<qsizetype> points;
    for (qsizetype n = everywhere ? 0 : start; n < (everywhere ? exe.size() : end); n += step)
        points.insert(n);
    for (const qsizetype edge : {start - 1, start, start + 1, start + 15, start + 16, start + 23, end - 1, end, end + 1})
        points.insert(edge);
    points.insert(exe.size());
    return points;
}

QByteArray record(const QByteArray &name, const QByteArray &path)
{
    return name + "\r\n\t" + path + "\r\n\tNo Serial\r\n";
}

} // namespace

class TestLauncherDamaged : public QObject {
    Q_OBJECT
private slots:
    void cutProgramsListedWithoutDetails();
    void cutShortcutRefusedWithAMessage();
};

void TestLauncherDamaged::cutProgramsListedWithoutDetails()
{
    struct Cut {
        QByteArray name;
        qsizetype size;
        bool whole;
        bool described; // the helper with an icon and Russian texts
    };
    const QByteArray described = fileBytes(wine::helper("described.exe"));
    const QByteArray launcher = fileBytes(wine::launcherExe());
    QVERIFY(resourceSection(described).first > 0 && resourceSection(launcher).first > 0);
    QTemporaryDir disc;
    QByteArray catalogue;
    std::vector<Cut> cuts;
    for (const auto &[program, points, tag] : {std::tuple{&described, cutPoints(described, 512, true), QByteArray("D")},
                                               std::tuple{&launcher, cutPoints(launcher, 1024, false), QByteArray("L")}}) {
        for (const qsizetype n : points) {
            const QByteArray name = tag + QByteArray::number(n);
            makeFile(disc.filePath("Cut/" + name + "/p.exe"), program->left(n));
            catalogue += record(name, "Cut\\" + name + "\\p.exe");
            cuts.push_back({name, n, n == program->size(), program == &described});
        }
    }
    // A readme cut inside a character, and the disc's own icon cut inside its last image.
    makeFile(disc.filePath("Cut/D512/readme.txt"), QByteArray("\xEF\xBB\xBF\xD0\x98\xD0"));
    const QByteArray icon = fileBytes(QStringLiteral(QUENLO_SOURCE_DIR "/launcher/testing/program.ico"));
    makeFile(disc.filePath("Icon.ico"), icon.left(icon.size() - 700));
    catalogue += record("Zz last", "Cut\\Last\\marker.exe");
    QDir().mkpath(disc.filePath("Cut/Last"));
    QVERIFY(QFile::copy(wine::markerExe(), disc.filePath("Cut/Last/marker.exe")));
    wine::makeDisc(disc.path(), catalogue);

    // One wine run for all of them.
    const wine::Outcome details = wine::run(disc.filePath("Autorun.exe"), {"--details"}, 240);
    QVERIFY(details.finished);
    QCOMPARE(details.exitCode, 0);
    // One block for each program; a readme's lines follow a blank line inside its block.
    QStringList blocks = ("\n\n" + QString::fromUtf8(details.out).trimmed()).split(QStringLiteral("\n\nНазвание: "));
    blocks.removeFirst();
    for (QString &block : blocks)
        block.prepend(QStringLiteral("Название: "));
    QCOMPARE(blocks.size(), qsizetype(cuts.size()) + 1);
    const QString wholeDescribed = QStringLiteral("Описание файла: Текстовый редактор «Ёлка»\n"
                                                  "Производитель: ООО «Пример»\nВерсия: 2.5.0.17\n"
                                                  "Авторские права: © ООО «Пример», 2024\n");
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut &cut = cuts[i];
        const QString &block = blocks[qsizetype(i)];
        QVERIFY2(block.startsWith(QStringLiteral("Название: ") + cut.name + "\n"), qPrintable(block));
        QVERIFY2(block.contains(QStringLiteral("Размер файла: ")), qPrintable(block));
        // Details are all there or not at all: never part of them, never garbage.
        const bool hasDetails = block.contains(QStringLiteral("Версия: "));
        if (cut.described && hasDetails)
            QVERIFY2(block.contains(wholeDescribed), qPrintable(block));
        if (cut.whole) {
            QVERIFY2(hasDetails && block.endsWith(QStringLiteral("Значок: есть")), qPrintable(block));
            if (cut.described)
                QVERIFY2(block.contains(wholeDescribed), qPrintable(block));
        }
        if (cut.size < 1024)
            QVERIFY2(!hasDetails && block.endsWith(QStringLiteral("Значок: нет")), qPrintable(block));
    }

    // The window loads every icon, then its last program still starts.
    wine::Window window(disc.path());
    QVERIFY(window.shown(60));
    QTest::qWait(3000);
    QVERIFY(window.windows(1)); // no crash box, no message
    window.keys({"End", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Cut/Last/started.txt"), 30));
    QVERIFY(window.windows(1));
}

// A shortcut cut inside its link info is not handed to the shell: starting it says why.
void TestLauncherDamaged::cutShortcutRefusedWithAMessage()
{
    QTemporaryDir disc;
    const QByteArray lnk = fileBytes(QStringLiteral(QUENLO_SOURCE_DIR "/launcher/testing/tool.lnk"));
    makeFile(disc.filePath("Tools/Tool/tool.lnk"), lnk.left(200));
    wine::makeDisc(disc.path(), record("Tool", "Tools\\Tool\\tool.lnk"));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    QVERIFY(window.windows(2)); // the window and its message
    window.keys({"Return"});
    QVERIFY(window.windows(1));
    window.keys({"alt+F4"}); // Escape never closes it
    QVERIFY(window.exited());
}

QTEST_GUILESS_MAIN(TestLauncherDamaged)
#include "tst_launcher_damaged.moc"
