// The catalogue's operations, and Files.txt on disk: round trips, failures that keep data.
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "catalogue/core/programrecord.h"
#include "catalogue/programrecords.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// One item per entry in pre-order, ">" for each level of depth.
QStringList outline(const Catalogue &catalogue)
{
    // The catalogue's lines come in pre-order with their depth, so "A" with a child "B" gives "A",
    // ">B". An entry with an empty text still shows as its ">" marks alone.
    QStringList items;
    for (const filestxt::Line &line : catalogue.lines())
        items.append(QString(line.depth, u'>') + line.text);
    return items;
}

// Runs `action` and returns the text of the error it raises, or "<none>".
template <typename Action>
QString raised(Action &&action)
{
    // Catches RuntimeError alone; an exception of another type passes through and fails the test.
    // What the action returns is dropped, so calls that give an index fit as well.
    try {
        action();
    } catch (const RuntimeError &error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

// Two program records as the add page builds them, the newest first; 6 entries.
void addTwoRecords(Catalogue &catalogue)
{
    // addFirst() puts "Игра" before "Editor", so pre-order numbers are 0 to 2 for "Игра" and its
    // children and 3 to 5 for "Editor" and its own. Tests below rely on these numbers in
    // entryAt(). The children are added before the next addFirst(), while the returned index still
    // has the right row.
    for (const QString &name : {QStringLiteral("Editor"), QStringLiteral("Игра")}) {
        const QModelIndex program = catalogue.addFirst(name);
        catalogue.addChild(program, "Games\\" + name + "\\run.exe");
        catalogue.addChild(program, QStringLiteral("No Serial"));
    }
}

} // namespace

// Qt Test runs the private slots one by one and feeds a test from the slot of the same name ending
// in _data, once per row. Tests share no state: each makes its own Catalogue and, where files are
// needed, its own temporary folder.
class TestCatalogueModel : public QObject {
    Q_OBJECT
private slots:
    void addsInOrder();
    void programRecordsAsTheLauncherReadsThem();
    void removesWithDescendants();
    void clears();
    void editsLoadedCatalogue();
    void preOrderIndex();
    void invalidIndex_data();
    void invalidIndex();
    void refusesTextsFileCannotHold_data();
    void refusesTextsFileCannotHold();

    void savesAndLoadsBack();
    void emptyCatalogueIsZeroBytes();
    void loadedFileSavesToSameBytes();
    void loadReplacesCatalogueInOneReset();
    void levelErrorKeepsWhatWasRead();
    void unreadableFileLeavesCatalogue_data();
    void unreadableFileLeavesCatalogue();
    void saveCannotCreate();
    void readOnlyFileIsNotReplaced();
};

void TestCatalogueModel::addsInOrder()
{
    Catalogue catalogue;
    // Listens to the model's signals and checks its structure after changes; in this mode an
    // inconsistency is reported as a failure of the running test.
    QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    addTwoRecords(catalogue);
    catalogue.addChild(QModelIndex(), QStringLiteral("Last"));
    // Entry 3 is "Editor", which has two children already, so the new one lands after "No Serial".
    // An invalid parent, as in the line before, means the top level.
    catalogue.addChild(catalogue.entryAt(3), QStringLiteral("Third child"));
    QCOMPARE(outline(catalogue), (QStringList{"Игра", ">Games\\Игра\\run.exe", ">No Serial", "Editor",
                                              ">Games\\Editor\\run.exe", ">No Serial", ">Third child", "Last"}));
    QCOMPARE(catalogue.entryCount(), 8);
    // Indexes stay right for entries whose row moved when one was put before them.
    const QModelIndex editor = catalogue.index(1, 0);
    // "Editor" was at row 0 when its children were added and went to row 1 when "Игра" came in.
    // Asking a child for its parent must give the new row, or the two indexes would not compare
    // equal.
    QCOMPARE(catalogue.text(editor), QStringLiteral("Editor"));
    QCOMPARE(catalogue.parent(catalogue.index(2, 0, editor)), editor);
}

void TestCatalogueModel::removesWithDescendants()
{
    Catalogue catalogue;
    QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    addTwoRecords(catalogue);
    // Entry 1 is the path under "Игра", so "deep" sits at depth 2 and "deeper" at depth 3. The
    // catalogue now holds 8 entries, 5 of them in the tree of "Игра".
    const QModelIndex deep = catalogue.addChild(catalogue.entryAt(1), QStringLiteral("deep"));
    catalogue.addChild(deep, QStringLiteral("deeper"));

    // Takes out "Игра" with four descendants on three levels: 8 - 5 leaves 3. A count that ignored
    // the deeper levels would show here.
    catalogue.remove(catalogue.index(0, 0));
    QCOMPARE(outline(catalogue), (QStringList{"Editor", ">Games\\Editor\\run.exe", ">No Serial"}));
    QCOMPARE(catalogue.entryCount(), 3);
    // Pre-order numbers must close up too: "Editor" is 0 now, its path 1 and its "No Serial" 2.
    QCOMPARE(catalogue.absoluteIndex(catalogue.index(1, 0, catalogue.index(0, 0))), 2);

    catalogue.remove(catalogue.entryAt(1)); // a child: its parent and sibling stay
    QCOMPARE(outline(catalogue), (QStringList{"Editor", ">No Serial"}));
    QCOMPARE(catalogue.index(0, 0, catalogue.index(0, 0)).row(), 0);
    QCOMPARE(catalogue.entryCount(), 2);
}

void TestCatalogueModel::clears()
{
    Catalogue catalogue;
    addTwoRecords(catalogue);
    catalogue.clear();
    QCOMPARE(catalogue.rowCount(), 0);
    QCOMPARE(catalogue.entryCount(), 0);
    // With no entries even 0 is out of range, so a number kept from before clear() raises the
    // error instead of reaching a removed entry.
    QCOMPARE(raised([&] { catalogue.entryAt(0); }), QStringLiteral("Invalid index"));
    catalogue.addFirst(QStringLiteral("again"));
    QCOMPARE(outline(catalogue), QStringList{"again"});
}

void TestCatalogueModel::editsLoadedCatalogue()
{
    // Parents read with one to four children, then grown past those counts, shrunk, renamed.
    Catalogue catalogue;
    QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One tab per level and CR LF after a line. This makes 4 parents with 1, 2, 3 and 4 children,
    // 14 entries in all.
    catalogue.loadBytes("A\r\n\ta1\r\nB\r\n\tb1\r\n\tb2\r\nC\r\n\tc1\r\n\tc2\r\n\tc3\r\n"
                        "D\r\n\td1\r\n\td2\r\n\td3\r\n\td4\r\n");
    // Persistent indexes, because rows are about to shift: the model has to report its insertions
    // and removals for these two to stay on their entries.
    const QPersistentModelIndex b = catalogue.index(1, 0);
    const QPersistentModelIndex d3 = catalogue.index(2, 0, catalogue.index(3, 0));
    // Adds 4 x 3 = 12 children, 26 entries with those loaded. "Top" adds one and removing d1 takes
    // one, so the count below is 26 again.
    for (int row = 0; row < 4; ++row)
        for (int extra = 0; extra < 3; ++extra)
            catalogue.addChild(catalogue.index(row, 0), QStringLiteral("+%1").arg(extra));
    // Pushes the loaded parents down by one row: from here A is row 1, B row 2, C row 3 and D row
    // 4, which the row numbers below count on.
    catalogue.addFirst(QStringLiteral("Top"));
    catalogue.remove(catalogue.index(0, 0, catalogue.index(4, 0))); // d1
    catalogue.setText(b, QStringLiteral("Бэ"));
    // An empty text does not remove the entry: it stays in the outline as ">" and must also
    // survive the save and load at the end.
    catalogue.setText(catalogue.index(0, 0, catalogue.index(1, 0)), QString()); // a1

    QCOMPARE(outline(catalogue),
             (QStringList{"Top", "A",   ">",   ">+0", ">+1", ">+2", "Бэ", ">b1", ">b2", ">+0", ">+1", ">+2", "C",
                          ">c1", ">c2", ">c3", ">+0", ">+1", ">+2", "D",  ">d2", ">d3", ">d4", ">+0", ">+1", ">+2"}));
    QCOMPARE(catalogue.entryCount(), 26);
    // Indexes kept by a view follow their entries while rows move around them.
    QCOMPARE(b.row(), 2);
    QCOMPARE(catalogue.text(d3), QStringLiteral("d3"));
    // Was row 2 under D until d1 went. In pre-order Top is 0, A starts at 1, B at 6, C at 12 and D
    // at 19, so d2 is 20 and d3 is 21.
    QCOMPARE(d3.row(), 1);
    QCOMPARE(catalogue.absoluteIndex(d3), 21);

    QTemporaryDir temp;
    const QString path = temp.filePath("Files.txt");
    catalogue.save(path);
    Catalogue loaded;
    loaded.load(path);
    // Compares depths and texts of all lines, with the emptied a1 and the Cyrillic name among
    // them.
    QCOMPARE(loaded.lines(), catalogue.lines());
}

void TestCatalogueModel::preOrderIndex()
{
    Catalogue catalogue;
    // Covers the ways to the next entry: down to a child (A to B), up one level (C to D, E's
    // subtree after D) and up two levels at once (G to H).
    catalogue.loadBytes("A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n\tF\r\n\t\tG\r\nH\r\n");
    const QStringList order{"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int i = 0; i < order.size(); ++i) {
        const QModelIndex entry = catalogue.entryAt(i);
        QCOMPARE(catalogue.text(entry), order.at(i));
        // absoluteIndex() has to undo entryAt() for every entry, and an index that stands for no
        // entry gives -1.
        QCOMPARE(catalogue.absoluteIndex(entry), i);
    }
    QCOMPARE(catalogue.absoluteIndex(QModelIndex()), -1);
}

void TestCatalogueModel::invalidIndex_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("index");
    // Two entries have the numbers 0 and 1, so -1 and 2 are the nearest wrong values on either
    // side. The rows after them try the extremes and an empty catalogue.
    QTest::newRow("-1") << QByteArray("A\r\n\tB\r\n") << -1;
    QTest::newRow("n") << QByteArray("A\r\n\tB\r\n") << 2;
    QTest::newRow("far beyond") << QByteArray("A\r\n") << 1000;
    QTest::newRow("lowest int") << QByteArray("A\r\n") << std::numeric_limits<int>::min();
    QTest::newRow("0 when empty") << QByteArray() << 0;
}

void TestCatalogueModel::invalidIndex()
{
    QFETCH(QByteArray, file);
    QFETCH(int, index);
    Catalogue catalogue;
    catalogue.loadBytes(file);
    QCOMPARE(raised([&] { catalogue.entryAt(index); }), QStringLiteral("Invalid index"));
}

void TestCatalogueModel::refusesTextsFileCannotHold_data()
{
    QTest::addColumn<QString>("text");
    // The file keeps one byte per character in Windows-1251, as the bytes in savesAndLoadsBack()
    // show, and that set has neither Chinese characters nor emoji.
    QTest::newRow("Chinese") << QString::fromUtf8("编辑器");
    QTest::newRow("emoji") << QString::fromUtf8("game 🎮");
    // A line break inside a text would end its line early, and the rest would be read back as
    // another entry.
    QTest::newRow("LF") << QStringLiteral("two\nlines");
    QTest::newRow("CR") << QStringLiteral("two\rlines");
    // The NUL is put in through arg(), which gives a text of three characters: "a", NUL, "b".
    QTest::newRow("NUL") << QString(QStringLiteral("a%1b")).arg(QChar(0));
}

void TestCatalogueModel::refusesTextsFileCannotHold()
{
    QFETCH(QString, text);
    Catalogue catalogue;
    const QModelIndex entry = catalogue.addFirst(QStringLiteral("Игры"));
    // The same refusal has two forms: setData(), the model call an item view's editor uses,
    // returns false, while the catalogue's own calls raise an error with a text to show.
    QVERIFY(!catalogue.setData(entry, text));
    QCOMPARE(catalogue.text(entry), QStringLiteral("Игры"));

    const QString refused = unstorableEntryText();
    QCOMPARE(raised([&] { catalogue.setText(entry, text); }), refused);
    QCOMPARE(raised([&] { catalogue.addFirst(text); }), refused);
    QCOMPARE(raised([&] { catalogue.addChild(entry, text); }), refused);
    // A refused add must leave no half-made entry behind, at the top level or under the parent.
    QCOMPARE(outline(catalogue), QStringList{"Игры"});

    // What the file can hold, blanks and an empty text included, is taken.
    QVERIFY(catalogue.setData(entry, QStringLiteral(" \tx\t ")));
    QVERIFY(catalogue.setData(entry, QString()));
    QCOMPARE(catalogue.text(entry), QString());
}

void TestCatalogueModel::savesAndLoadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    Catalogue catalogue;
    addTwoRecords(catalogue);
    // Blanks at the end of a line are part of the text; a reader or writer that trimmed lines
    // would lose them.
    catalogue.setText(catalogue.entryAt(0), QStringLiteral("Игра  ")); // trailing blanks
    catalogue.save(path);
    // One byte per Cyrillic letter, a tab for the child level, and CR LF after every line, the
    // last one included.
    QCOMPARE(readBytes(path), QByteArray("\xc8\xe3\xf0\xe0  \r\n\tGames\\\xc8\xe3\xf0\xe0\\run.exe\r\n\tNo Serial\r\n"
                                         "Editor\r\n\tGames\\Editor\\run.exe\r\n\tNo Serial\r\n"));
    Catalogue loaded;
    loaded.load(path);
    QCOMPARE(loaded.lines(), catalogue.lines());
}

void TestCatalogueModel::emptyCatalogueIsZeroBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    // The old content makes sure that saving no entries truncates the file, instead of skipping
    // the write.
    writeBytes(path, "old\r\n");
    Catalogue catalogue;
    catalogue.save(path);
    QCOMPARE(readBytes(path), QByteArray());

    Catalogue loaded;
    addTwoRecords(loaded);
    // A file of zero bytes is a valid catalogue: loading it must drop the six entries and raise no
    // error.
    loaded.load(path);
    QCOMPARE(loaded.entryCount(), 0);
    QCOMPARE(loaded.rowCount(), 0);
}

void TestCatalogueModel::loadedFileSavesToSameBytes()
{
    QTemporaryDir dir;
    QByteArray bytes;
    // Starts after the blank, 0x20, and so leaves out the tab that marks depth and the line
    // breaks. Each byte gives three lines: the byte alone, a child that begins with it, and a
    // child with an empty text.
    for (int b = 0x21; b < 256; ++b) // every byte that can start a text, 0x98 among them
        bytes += char(b) + QByteArray("\r\n\t") + char(b) + " x\r\n\t\r\n";
    writeBytes(dir.filePath("Files.txt"), bytes);
    Catalogue catalogue;
    catalogue.load(dir.filePath("Files.txt"));
    // 223 byte values with three entries each make 669.
    QCOMPARE(catalogue.entryCount(), 3 * (256 - 0x21));
    catalogue.save(dir.filePath("again.txt"));
    // Windows-1251 assigns no character to 0x98, yet it has to come back as the same byte, so that
    // loading and saving a file leaves its contents as they were.
    QCOMPARE(readBytes(dir.filePath("again.txt")), bytes);
}

void TestCatalogueModel::loadReplacesCatalogueInOneReset()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    Catalogue catalogue;
    QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    addTwoRecords(catalogue);
    // The spies start after the records are added, so they count the signals of the two loads
    // alone.
    QSignalSpy resets(&catalogue, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&catalogue, &QAbstractItemModel::rowsInserted);

    writeBytes(path, "A\r\n\tB\r\nC\r\n");
    catalogue.load(path);
    QCOMPARE(outline(catalogue), (QStringList{"A", ">B", "C"}));
    QCOMPARE(resets.count(), 1);

    // E is two levels below D with no entry between them, which stops the load after D.
    writeBytes(path, "D\r\n\t\tE\r\n");
    QVERIFY(raised([&] { catalogue.load(path); }) != "<none>");
    QCOMPARE(resets.count(), 2); // redrawn once also when the load stops
    // Loading reports no single insertions: a view gets one reset per load, not a signal for every
    // line.
    QCOMPARE(inserts.count(), 0);
}

void TestCatalogueModel::levelErrorKeepsWhatWasRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    writeBytes(path, "A\r\n\t\tB\r\nC\r\n");
    Catalogue catalogue;
    addTwoRecords(catalogue);
    // Depth may grow by one from a line to the next, and B goes from 0 to 2. The error names the
    // depth found and the text of the line.
    QCOMPARE(raised([&] { catalogue.load(path); }), QStringLiteral("Invalid level (2) for item \"B\""));
    // A was read before the error and stays, C after it is not read, and the six earlier records
    // are gone: unlike a file that cannot be opened, this load has already replaced the catalogue.
    QCOMPARE(outline(catalogue), QStringList{"A"});
    QCOMPARE(catalogue.entryCount(), 1);
}

void TestCatalogueModel::unreadableFileLeavesCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("err");
    QTest::newRow("missing") << "Files.txt" << ENOENT;
    QTest::newRow("a folder of that name") << "folder" << EISDIR;
    QTest::newRow("missing folder on the way") << "gone/Files.txt" << ENOENT;
}

void TestCatalogueModel::unreadableFileLeavesCatalogue()
{
    QFETCH(QString, name);
    QFETCH(int, err);
    QTemporaryDir dir;
    // Made for every row, though just the second one opens it: a folder has to fail with its own
    // reason, EISDIR.
    QDir(dir.path()).mkdir("folder");
    const QString path = dir.filePath(name);
    Catalogue catalogue;
    addTwoRecords(catalogue);
    const filestxt::Lines before = catalogue.lines();
    // Watches the start of a reset, so it would catch a load that empties the model before it
    // knows whether the file opens.
    QSignalSpy resets(&catalogue, &QAbstractItemModel::modelAboutToBeReset);

    // The system's reason for the failure just met, the path as the platform writes it.
    const QString message = raised([&] { catalogue.load(path); });
    QCOMPARE(message,
             QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), systemErrorText(err)));
    // With the file unopened, the entries stay as they were and views get no reset.
    QCOMPARE(catalogue.lines(), before);
    QCOMPARE(resets.count(), 0);
}

void TestCatalogueModel::saveCannotCreate()
{
    QTemporaryDir dir;
    // The folder "gone" is never made, and save() must report that instead of creating it.
    const QString path = dir.filePath("gone/Files.txt");
    Catalogue catalogue;
    addTwoRecords(catalogue);
    const QString message = raised([&] { catalogue.save(path); });
    QCOMPARE(message,
             QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), systemErrorText(ENOENT)));
    QVERIFY(!QFile::exists(path));
}

void TestCatalogueModel::readOnlyFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    writeBytes(path, "old\r\n");
    // Write permission is taken from the file, not from its folder. On Unix a new file could still
    // be renamed over this one, so save() has to respect the file's own permission.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Catalogue catalogue;
    addTwoRecords(catalogue);
    const QString message = raised([&] { catalogue.save(path); });
    QCOMPARE(message,
             QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), systemErrorText(EACCES)));
    QCOMPARE(readBytes(path), QByteArray("old\r\n"));
}

// What Add writes, the shared reader gives back: name, path, serial, and "No Serial" for none.
void TestCatalogueModel::programRecordsAsTheLauncherReadsThem()
{
    // The reader is a template on the record type; this one has just the three fields that the
    // checks below look at.
    struct Record {
        QString name, path, serial;
    };
    Catalogue catalogue;
    // Every record goes in before the ones already there, so the file has them in reverse: Blank,
    // Editor, Tool.
    addProgramRecord(catalogue, "Tool", "\\Tool\\t.exe", QString("ABC-1"));
    // No value and an empty value differ on disk: std::nullopt writes "No Serial", an empty
    // QString writes a line with just its tab.
    addProgramRecord(catalogue, "Editor", "Games\\Editor\\e.exe", std::nullopt);
    addProgramRecord(catalogue, "Blank", "Games\\Blank\\b.exe", QString());
    catalogue.addChild({}, "Bare"); // no children: no path
    QCOMPARE(catalogue.fileBytes(), QByteArray("Blank\r\n\tGames\\Blank\\b.exe\r\n\t\r\n"
                                               "Editor\r\n\tGames\\Editor\\e.exe\r\n\tNo Serial\r\n"
                                               "Tool\r\n\t\\Tool\\t.exe\r\n\tABC-1\r\nBare\r\n"));

    // Takes the lines in pre-order, so the depths alone tell it where a record starts; take() then
    // hands over the finished list.
    record::RecordReader<Record> reader;
    for (const filestxt::Line &line : catalogue.lines())
        reader.add(line.depth, line.text);
    const std::vector<Record> records = reader.take();
    QCOMPARE(records.size(), size_t(4));
    QCOMPARE(records[1].name, QString("Editor"));
    QCOMPARE(records[1].path, QString("Games\\Editor\\e.exe"));
    // Both an empty serial and "No Serial" count as having none; "ABC-1" is the one that counts.
    QVERIFY(!record::hasSerial(records[0].serial)); // checked, but left empty
    QVERIFY(!record::hasSerial(records[1].serial));
    QVERIFY(record::hasSerial(records[2].serial));
    QVERIFY(records[3].path.isEmpty());

    // "Bare" has no path and is left out, not listed as an empty string. An index as second
    // argument leaves that entry out: row 1 is Editor.
    QCOMPARE(programPaths(catalogue), (QStringList{"Games\\Blank\\b.exe", "Games\\Editor\\e.exe", "\\Tool\\t.exe"}));
    QCOMPARE(programPaths(catalogue, catalogue.index(1, 0)), (QStringList{"Games\\Blank\\b.exe", "\\Tool\\t.exe"}));
}

// Runs with a core application and no window system, which is enough for the model and files. The
// .moc include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogueModel)
#include "tst_catalogue_model.moc"
