// The speed and time left of long work, and how sizes, speeds and times are written.
#include "progress/rateestimate.h"
#include "progress/sizetext.h"

#include <QLocale>
#include <QTest>

using namespace quenlo;
using sizetext::Language;

namespace {

// What the locale writes for a number, so the cases hold under any locale.
QString n(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

} // namespace

class TestProgressText : public QObject {
    Q_OBJECT
private slots:
    void runsUnderTheLocaleAsked();
    void estimate_data();
    void estimate();
    void restartsOnNewPhase();
    void texts_data();
    void texts();
};

void TestProgressText::runsUnderTheLocaleAsked()
{
    // The Russian run must really be Russian, or the cases below prove nothing for it.
    const bool russian = qEnvironmentVariable("LANG").startsWith(QStringLiteral("ru"));
    QCOMPARE(QLocale().language() == QLocale::Russian, russian);
    QCOMPARE(n(0.5, 1), russian ? QStringLiteral("0,5") : QStringLiteral("0.5"));
}

void TestProgressText::estimate_data()
{
    // Samples as "ms:done" pairs, every one with the same total.
    QTest::addColumn<QStringList>("samples");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("rate"); // -1: no estimate yet
    QTest::addColumn<qint64>("left"); // -1: none
    QTest::newRow("too early") << QStringList{"0:0", "1000:10", "1900:19"} << qint64(100) << -1.0 << qint64(-1);
    QTest::newRow("steady") << QStringList{"0:0", "1000:10", "2000:20"} << qint64(100) << 10.0 << qint64(8);
    QTest::newRow("rounded up") << QStringList{"0:0", "3000:30"} << qint64(35) << 10.0 << qint64(1);
    // Only the last five seconds count: a stall at the start is forgotten.
    QTest::newRow("stalled start") << QStringList{"0:0", "10000:0", "15000:50"} << qint64(100) << 10.0 << qint64(5);
    QTest::newRow("stalled now") << QStringList{"0:0", "1000:50", "7000:50"} << qint64(100) << 0.0 << qint64(-1);
    QTest::newRow("total unknown") << QStringList{"0:0", "2000:20"} << qint64(0) << 10.0 << qint64(-1);
    QTest::newRow("done") << QStringList{"0:0", "2000:100"} << qint64(100) << 50.0 << qint64(0);
}

void TestProgressText::estimate()
{
    QFETCH(QStringList, samples);
    QFETCH(qint64, total);
    QFETCH(double, rate);
    QFETCH(qint64, left);
    RateEstimate estimate;
    for (const QString &s : samples)
        estimate.sample(s.section(':', 0, 0).toLongLong(), s.section(':', 1, 1).toLongLong(), total);
    QCOMPARE(estimate.perSecond().has_value(), rate >= 0);
    if (rate >= 0)
        QCOMPARE(*estimate.perSecond(), rate);
    QCOMPARE(estimate.secondsLeft().value_or(-1), left);
}

void TestProgressText::restartsOnNewPhase()
{
    // A burn writes, then verifies from zero: the verification is not a negative speed.
    RateEstimate estimate;
    estimate.sample(0, 0, 1000);
    estimate.sample(4000, 800, 1000);
    QCOMPARE(*estimate.perSecond(), 200.0);
    estimate.sample(5000, 0, 1000);
    QVERIFY(!estimate.perSecond());
    estimate.sample(7000, 400, 1000);
    QCOMPARE(*estimate.perSecond(), 200.0);
    QCOMPARE(*estimate.secondsLeft(), qint64(3));
    // A new total starts afresh too.
    estimate.sample(7500, 500, 2000);
    QVERIFY(!estimate.perSecond());
}

void TestProgressText::texts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    const Language ru = Language::Russian, en = Language::Platform;
    // The same 718,848 bytes read the same wherever they are shown. Russian texts write Russian
    // numbers under any locale; the platform's follow the locale.
    QTest::newRow("image size") << sizetext::megabytes(718848, ru) << "0,7 МБ";
    QTest::newRow("image size, platform") << sizetext::megabytes(718848, en) << n(0.7, 1) + " MB";
    QTest::newRow("below 1 GB") << sizetext::size(999'999'999, ru) << "1\u00a0000,0 МБ";
    QTest::newRow("from 1 GB") << sizetext::size(4'380'000'000, ru) << "4,38 ГБ";
    QTest::newRow("from 1 GB, platform") << sizetext::size(4'380'000'000, en) << n(4.38, 2) + " GB";
    QTest::newRow("speed") << sizetext::bytesPerSecond(12'500'000, ru) << "12,5 МБ/с";
    QTest::newRow("slow items") << sizetext::itemsPerSecond(3.5, ru) << "3,5 объектов/с";
    QTest::newRow("file size") << sizetext::kilobytes(453'000, ru) << "443 КБ";
    QTest::newRow("file size, rounded up") << sizetext::kilobytes(1, ru) << "1 КБ";
    QTest::newRow("empty file") << sizetext::kilobytes(0, ru) << "0 КБ";
    QTest::newRow("large file") << sizetext::kilobytes(1'174'000, ru) << "1\u00a0147 КБ";
    QTest::newRow("bytes") << sizetext::count(1'173'504, ru) << "1\u00a0173\u00a0504";
    QTest::newRow("bytes, platform") << sizetext::count(1'173'504, en) << QLocale().toString(qint64(1'173'504));
    QTest::newRow("speed, platform") << sizetext::bytesPerSecond(1.5e9, en) << n(1.5, 2) + " GB/s";
    QTest::newRow("items") << sizetext::itemsPerSecond(35.2, en) << "35 items/s";
    QTest::newRow("seconds") << sizetext::timeLeft(7, ru) << "осталось около 7 с";
    QTest::newRow("minutes") << sizetext::timeLeft(65, ru) << "осталось около 1 мин 05 с";
    QTest::newRow("hours") << sizetext::timeLeft(3 * 3600 + 120 + 5, en) << "about 3 h 02 min left";
}

void TestProgressText::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

QTEST_GUILESS_MAIN(TestProgressText)
#include "tst_progresstext.moc"
