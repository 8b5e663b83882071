// The used-space figure, the label's colour rules and text, and a whole refresh on a folder.
#include "base/error.h"
#include "fileops/space/usedspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;

// What the label shows: the colour it starts with, or one the rules gave it.
enum class Shown { WindowText, Red, Blue, Black };
Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(quenlo::RefreshStep)

namespace {

// An empty colour means that the rules leave the label alone, so the colour from before is what
// stays visible. This lets a row tell "keeps red" from "turns red".
Shown shownAfter(Shown before, std::optional<LabelColour> colour)
{
    if (!colour)
        return before;
    // There is no default branch, so a compiler can warn when a new LabelColour has no case here.
    switch (*colour) {
    case LabelColour::Red:
        return Shown::Red;
    case LabelColour::Blue:
        return Shown::Blue;
    case LabelColour::Black:
        return Shown::Black;
    }
    return before;
}

// The text is quoted exactly as typed, spaces included: "12 " gives "'12 ' is not a valid integer
// value".
QString invalidText(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace

class TestUsedSpace : public QObject {
    Q_OBJECT
private slots:
    void megabytes_data();
    void megabytes();
    void colours_data();
    void colours();
    void capacityIsReadOnlyWhenARuleNeedsIt_data();
    void capacityIsReadOnlyWhenARuleNeedsIt();
    void labelText_data();
    void labelText();
    void scanSetsTheFigureBeforeItCanFail();
};

void TestUsedSpace::megabytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("mb");
    QTest::newRow("nothing") << quint64(0) << 0;
    QTest::newRow("one byte short") << quint64(999999) << 0;
    QTest::newRow("exactly one") << quint64(1000000) << 1;
    QTest::newRow("remainder dropped") << quint64(1999999) << 1;
    QTest::newRow("past 4 GB") << quint64(5000000123) << 5000;
    // The quotient is 2147483647, the largest 32-bit signed value, with 999999 bytes left over.
    // One byte more would give 2147483648, which no longer fits, so the next two rows expect the
    // figure to stop here.
    QTest::newRow("largest figure") << quint64(2147483647999999) << 2147483647;
    QTest::newRow("one megabyte more is held there") << quint64(2147483648000000) << 2147483647;
    QTest::newRow("largest total") << quint64(UINT64_MAX) << 2147483647;
}

void TestUsedSpace::megabytes()
{
    QFETCH(quint64, bytes);
    QFETCH(int, mb);
    QCOMPARE(MegabytesOf(bytes), mb);
}

void TestUsedSpace::colours_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<int>("used");
    QTest::addColumn<RefreshStep>("step");
    QTest::addColumn<Shown>("before");
    QTest::addColumn<Shown>("after");

    const auto add = RefreshStep::AfterAdd;
    const auto del = RefreshStep::AfterDelete;
    const auto enter = RefreshStep::EnterPage3;
    // After an add, a figure above the capacity gives red and an equal one blue. Below it no
    // colour is given, so whatever the label had stays, be it the fresh window colour or red.
    QTest::newRow("add past capacity") << "700" << 701 << add << Shown::WindowText << Shown::Red;
    QTest::newRow("add to capacity") << "700" << 700 << add << Shown::WindowText << Shown::Blue;
    QTest::newRow("add to capacity after red") << "700" << 700 << add << Shown::Red << Shown::Blue;
    QTest::newRow("add below capacity, fresh label") << "700" << 699 << add << Shown::WindowText << Shown::WindowText;
    QTest::newRow("add below capacity keeps red") << "700" << 699 << add << Shown::Red << Shown::Red;
    QTest::newRow("first add at capacity 0") << "0" << 0 << add << Shown::WindowText << Shown::Blue;
    // A leading "$" marks a hexadecimal number: 2BC is 2 * 256 + 11 * 16 + 12 = 700, so 700 is
    // equal to it and 701 is past it.
    QTest::newRow("hex capacity equal") << "$2BC" << 700 << add << Shown::WindowText << Shown::Blue;
    QTest::newRow("hex capacity passed") << "$2BC" << 701 << add << Shown::Blue << Shown::Red;
    QTest::newRow("capacity with space and plus") << " +700" << 700 << add << Shown::WindowText << Shown::Blue;
    // A negative capacity is a valid number, and a figure of 0 is already above -5.
    QTest::newRow("negative capacity") << "-5" << 0 << add << Shown::WindowText << Shown::Red;

    // After a delete the one rule is "strictly below gives black". At 700 of 700 or above it
    // nothing changes, so a red or blue label keeps its colour.
    QTest::newRow("delete below capacity") << "700" << 699 << del << Shown::Red << Shown::Black;
    QTest::newRow("delete to capacity keeps red") << "700" << 700 << del << Shown::Red << Shown::Red;
    QTest::newRow("delete above capacity keeps blue") << "700" << 701 << del << Shown::Blue << Shown::Blue;
    QTest::newRow("delete below, fresh label") << "700" << 5 << del << Shown::WindowText << Shown::Black;
    QTest::newRow("delete below hex capacity") << "$2BC" << 699 << del << Shown::Blue << Shown::Black;

    // Entering page 3 gives no colour whatever the numbers are: over, below and equal each leave
    // the label as it was.
    QTest::newRow("enter page 3 over capacity") << "700" << 812 << enter << Shown::WindowText << Shown::WindowText;
    QTest::newRow("enter page 3 below raised capacity") << "9999" << 5 << enter << Shown::Red << Shown::Red;
    QTest::newRow("enter page 3 at capacity") << "700" << 700 << enter << Shown::Black << Shown::Black;
}

void TestUsedSpace::colours()
{
    QFETCH(QString, capacity);
    QFETCH(int, used);
    QFETCH(RefreshStep, step);
    QFETCH(Shown, before);
    QFETCH(Shown, after);
    // The rule's answer is laid over the starting colour first, so the rows compare what a user
    // would see and not the optional itself.
    QCOMPARE(shownAfter(before, ColourAfter(step, capacity, used)), after);
}

void TestUsedSpace::capacityIsReadOnlyWhenARuleNeedsIt_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<RefreshStep>("step");
    QTest::addColumn<bool>("raises");
    QTest::newRow("letters, enter page 3") << "abc" << RefreshStep::EnterPage3 << false;
    QTest::newRow("letters, after add") << "abc" << RefreshStep::AfterAdd << true;
    QTest::newRow("letters, after delete") << "abc" << RefreshStep::AfterDelete << true;
    // A space is accepted before the number, as in " +700" above, but not after it.
    QTest::newRow("trailing space, after add") << "12 " << RefreshStep::AfterAdd << true;
    QTest::newRow("empty, after delete") << "" << RefreshStep::AfterDelete << true;
    QTest::newRow("empty, enter page 3") << "" << RefreshStep::EnterPage3 << false;
    // This is one more than the largest 32-bit signed value. A capacity that large is refused,
    // whereas MegabytesOf holds a figure that large at the limit.
    QTest::newRow("too large, after add") << "2147483648" << RefreshStep::AfterAdd << true;
}

void TestUsedSpace::capacityIsReadOnlyWhenARuleNeedsIt()
{
    QFETCH(QString, capacity);
    QFETCH(RefreshStep, step);
    QFETCH(bool, raises);
    try {
        // The result is dropped because only the error matters. The next line is reached when
        // nothing was raised, and it fails the rows that expect an error.
        ColourAfter(step, capacity, 0);
        QVERIFY2(!raises, "no error raised");
    } catch (const RuntimeError &error) {
        // For a row that expects no error, this fails and shows the text of the error that came.
        QVERIFY2(raises, qPrintable(error.message()));
        QCOMPARE(error.message(), invalidText(capacity));
    }
}

void TestUsedSpace::labelText_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing yet") << 0 << "0"
                                 << "0/0 Mb";
    QTest::newRow("over capacity") << 812 << "700"
                                   << "812/700 Mb";
    // The label repeats the capacity as typed and does not convert it, so "$2BC" is not shown as
    // 700 and text that is no number still appears.
    QTest::newRow("hex shown as typed") << 5 << "$2BC"
                                        << "5/$2BC Mb";
    QTest::newRow("spaces and sign kept") << 3 << " +0700"
                                          << "3/ +0700 Mb";
    QTest::newRow("invalid text shown") << 7 << "abc"
                                        << "7/abc Mb";
    QTest::newRow("largest figure") << 2147483647 << "700"
                                    << "2147483647/700 Mb";
}

void TestUsedSpace::labelText()
{
    QFETCH(int, used);
    QFETCH(QString, capacity);
    QFETCH(QString, text);
    QCOMPARE(CapacityLabelText(used, capacity), text);
}

void TestUsedSpace::scanSetsTheFigureBeforeItCanFail()
{
    QTemporaryDir target;
    QVERIFY(target.isValid());
    QFile file(target.filePath(u"program.bin"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(2500000));
    file.close();

    // The scan cannot produce 99 from this folder, so a changed value proves that the figure was
    // stored. 2500000 bytes give 2.
    std::int32_t usedMb = 99;
    // Entering page 3 compares nothing, so "abc" is not read as a number: it goes into the text,
    // no error comes and no colour is set.
    LabelUpdate update = ScanUsedSpace(RefreshStep::EnterPage3, target.path(), u"abc"_qs, usedMb);
    QCOMPARE(usedMb, 2);
    QCOMPARE(update.text, u"2/abc Mb"_qs);
    QVERIFY(!update.colour);

    // The figure is still 2, which is above the capacity of 1, so an add turns the label red.
    update = ScanUsedSpace(RefreshStep::AfterAdd, target.path(), u"1"_qs, usedMb);
    QCOMPARE(update.text, u"2/1 Mb"_qs);
    QCOMPARE(update.colour, std::optional(LabelColour::Red));

    // The file was closed above, so it is resized by name. 500000 bytes are less than a megabyte,
    // and the next figure is 0.
    QVERIFY(file.resize(500000));
    usedMb = 99;
    try {
        // "G" is not a hexadecimal digit, so reading the capacity raises. By then the folder has
        // been counted and the figure stored, which is why usedMb is 0 afterwards and no longer
        // 99.
        ScanUsedSpace(RefreshStep::AfterDelete, target.path(), u"$2G"_qs, usedMb);
        QFAIL("an invalid capacity after a delete must raise");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), invalidText(u"$2G"_qs));
    }
    QCOMPARE(usedMb, 0);

    // A missing folder counts as 0 bytes and raises nothing. 0 is below 700, so after a delete the
    // label turns black.
    update = ScanUsedSpace(RefreshStep::AfterDelete, target.path() + u"/missing"_qs, u"700"_qs, usedMb);
    QCOMPARE(usedMb, 0);
    QCOMPARE(update.text, u"0/700 Mb"_qs);
    QCOMPARE(update.colour, std::optional(LabelColour::Black));
}

QTEST_GUILESS_MAIN(TestUsedSpace)
#include "tst_space_usedspace.moc"
