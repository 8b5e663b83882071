/*
 * Hands an image to other programs and collects each disagreement with the source folder as a line
 * of text. Extracting tools unpack into a scratch folder whose tree and bytes are compared with
 * the original, while isoinfo's listings are parsed into the same kind of map from path to size
 * and compared by that. Folders end in "/" and carry a fixed size, 0 in trees read from disk and
 * -1 in listings, so both sides of a comparison must use the same one. A program that fails adds a
 * line of its own and the remaining readers still run.
 */
#include "isoreaders.h"

#include "base/codepage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

namespace quenlo::testing::isoread {
namespace {

// Outcome of one program: failure is filled whenever ok is false, and out keeps the standard
// output even of a program that exited with an error.
struct Run {
    bool ok = false;
    QByteArray out;
    QString failure;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // Standard output is parsed as a listing, so warnings must not be mixed into it.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    Run result;
    if (!process.waitForStarted(30000)) {
        result.failure = program + QStringLiteral(" did not start (scripts/setup.sh installs it)");
        return result;
    }
    // A tool that asks a question now reads end of file instead of waiting for an answer.
    process.closeWriteChannel();
    QByteArray out;
    // Waits in steps of 100 ms and takes the output along the way. There is no limit on the whole
    // run, as a large image may take long.
    while (!process.waitForFinished(100))
        out += process.readAllStandardOutput();
    // Output that came in with the exit is still buffered and would be lost without this last
    // read.
    out += process.readAllStandardOutput();
    result.out = out;
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        result.failure =
            QStringLiteral("%1 %2 failed: %3")
                .arg(program, args.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()).left(400));
    return result;
}

// Sizes are compared first, then contents in pieces of 1 MB, so a large file is never held whole.
// A file that cannot be opened counts as different; two empty files are the same.
bool sameFile(const QString &a, const QString &b)
{
    QFile x(a);
    QFile y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    constexpr qint64 piece = 1 << 20;
    while (!x.atEnd())
        if (x.read(piece) != y.read(piece))
            return false;
    return true;
}

// What an extracted tree lacks, has in excess, or holds differently.
QStringList compareTrees(const QString &reader, const QString &folder, const QString &extracted)
{
    QStringList wrong;
    const QMap<QString, qint64> want = treeOf(folder);
    const QMap<QString, qint64> got = treeOf(extracted);
    // At most one line per path: missing, else wrong size, else different bytes. Contents are read
    // only for files whose sizes agree.
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (!got.contains(it.key()))
            wrong << QStringLiteral("%1: %2 missing").arg(reader, it.key());
        else if (got.value(it.key()) != it.value())
            wrong << QStringLiteral("%1: %2 has %3 bytes, not %4")
                         .arg(reader, it.key())
                         .arg(got.value(it.key()))
                         .arg(it.value());
        else if (!it.key().endsWith(u'/') && !sameFile(folder + u'/' + it.key(), extracted + u'/' + it.key()))
            wrong << QStringLiteral("%1: %2 differs").arg(reader, it.key());
    }
    // The loop above sees only what the folder has; this one finds what the reader made up.
    for (auto it = got.begin(); it != got.end(); ++it)
        if (!want.contains(it.key()))
            wrong << QStringLiteral("%1: %2 should not be there").arg(reader, it.key());
    return wrong;
}

// The trees isoinfo lists: "Directory listing of /a/" headings, then one line per entry.
QMap<QString, qint64> isoinfoTree(const QString &listing, bool stripVersion)
{
    // Captures the type, the size and the name. The pattern takes off the one space that ends the
    // line, so a space belonging to the name itself would stay in it.
    static const QRegularExpression entry(QStringLiteral(
        R"(^([-d])[-rwxsStT]{9}\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\S+\s+\d+\s+\d+\s+\[\s*\d+\s+[0-9A-F]+\]\s\s(.*) $)"));
    QMap<QString, qint64> tree;
    QString folder;
    for (const QString &line : listing.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Directory listing of /"))) {
            // 22 is the length of the heading up to and including the first "/": the root gives an
            // empty prefix and "/Игры/" gives "Игры/", which matches the keys of treeOf().
            folder = line.mid(22);
            continue;
        }
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        QString name = m.captured(3);
        if (name == u'.' || name == QStringLiteral(".."))
            continue;
        // The primary check needs the version left on, as its name pattern asks for it.
        if (stripVersion && name.endsWith(QStringLiteral(";1")))
            name.chop(2);
        const bool isFolder = m.captured(1) == u'd';
        // The size listed for a folder is that of its directory records, which the source folder
        // cannot tell; -1 stands in for it.
        tree.insert(folder + name + (isFolder ? QStringLiteral("/") : QString()),
                    isFolder ? -1 : m.captured(2).toLongLong());
    }
    return tree;
}

QStringList compareListing(const QString &reader, const QMap<QString, qint64> &want, const QMap<QString, qint64> &got)
{
    QStringList wrong;
    // -2 marks a path that is not listed: sizes are 0 or more and folders have -1, so a missing
    // entry can match neither.
    for (auto it = want.begin(); it != want.end(); ++it)
        if (got.value(it.key(), -2) != it.value())
            wrong << QStringLiteral("%1: %2 listed with %3, not %4")
                         .arg(reader, it.key())
                         .arg(got.value(it.key(), -2))
                         .arg(it.value());
    for (auto it = got.begin(); it != got.end(); ++it)
        if (!want.contains(it.key()))
            wrong << QStringLiteral("%1: %2 should not be listed").arg(reader, it.key());
    // A tree that is wrong throughout would drown the test log, so 20 lines are enough.
    return wrong.mid(0, 20);
}

// Directory records in order: the name part, then the extension, each padded with spaces.
bool inRecordOrder(const QString &a, const QString &b)
{
    // "TOOL.EXE;1" becomes "TOOL" and "EXE"; a name without a dot has an empty extension.
    const auto parts = [](QString name) {
        if (name.endsWith(QStringLiteral(";1")))
            name.chop(2);
        const qsizetype dot = name.indexOf(u'.');
        return dot < 0 ? std::pair{name, QString()} : std::pair{name.left(dot), name.mid(dot + 1)};
    };
    // A space sorts below letters, digits and "_", so the shorter name comes first: "AB " before
    // "ABC".
    const auto padded = [](QString x, QString y) {
        const qsizetype n = std::max(x.size(), y.size());
        return std::pair{x.leftJustified(n, u' '), y.leftJustified(n, u' ')};
    };
    const auto [an, ae] = parts(a);
    const auto [bn, be] = parts(b);
    const auto [x, y] = padded(an, bn);
    if (x != y)
        return x < y;
    const auto [xe, ye] = padded(ae, be);
    // Strictly less: two equal names in a row are not in order, which is how checkPrimary()
    // notices a duplicate.
    return xe < ye;
}

// The primary tree's names: d-characters, unique in each folder and in record order, one per
// entry of the folder.
QStringList checkPrimary(const QString &listing, const QMap<QString, qint64> &want)
{
    static const QRegularExpression dNames(QStringLiteral(R"(^[A-Z0-9_]*(\.[A-Z0-9_]*;1)?$)"));
    QStringList wrong;
    // Equal paths fall together in the map, so a duplicate name also makes the count come out too
    // small.
    const QMap<QString, qint64> got = isoinfoTree(listing, false);
    // Primary names are altered forms of the originals and cannot be looked up in want; only the
    // number of entries is comparable.
    if (got.size() != want.size())
        wrong << QStringLiteral("isoinfo -l: %1 entries, not %2").arg(got.size()).arg(want.size());
    for (auto it = got.begin(); it != got.end(); ++it) {
        QString name = it.key();
        if (name.endsWith(u'/'))
            name.chop(1);
        name = name.mid(name.lastIndexOf(u'/') + 1);
        // The 33 includes ";1", which leaves 31 characters for the name, the dot and the
        // extension.
        if (!dNames.match(name).hasMatch() || name.size() > 33)
            wrong << QStringLiteral("isoinfo -l: %1 is no level 3 name").arg(it.key());
    }
    // The order is checked on the raw listing, because the map above sorts its keys and has lost
    // it.
    static const QRegularExpression entryName(QStringLiteral(R"(\]\s\s(.*) $)"));
    QString previous;
    for (const QString &line : listing.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Directory listing of "))) {
            // Order holds within one folder, so the first entry of the next has no predecessor.
            previous.clear();
            continue;
        }
        const QRegularExpressionMatch m = entryName.match(line);
        if (!m.hasMatch() || m.captured(1) == u'.' || m.captured(1) == QStringLiteral(".."))
            continue;
        if (!previous.isEmpty() && !inRecordOrder(previous, m.captured(1)))
            wrong << QStringLiteral("isoinfo -l: %1 before %2").arg(previous, m.captured(1));
        previous = m.captured(1);
    }
    return wrong.mid(0, 20);
}

} // namespace

QMap<QString, qint64> treeOf(const QString &folder)
{
    QMap<QString, qint64> tree;
    // Hidden and system entries are included, or a dot file that a reader dropped would go
    // unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // One more for the slash: with "/tmp/x/Disc" 12 characters go, and "/tmp/x/Disc/a/b" becomes
    // "a/b".
    const qsizetype skip = QDir(folder).absolutePath().size() + 1;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString path = info.absoluteFilePath().mid(skip);
        // What a file system reports as a folder's size depends on the file system, so 0 takes its
        // place.
        if (info.isDir())
            tree.insert(path + u'/', 0);
        else
            tree.insert(path, info.size());
    }
    return tree;
}

QStringList readersDisagree(const QString &image, const QString &folder, unsigned readers)
{
    QStringList wrong;
    const QString scratch = image + QStringLiteral(".extracted");
    // Runs one extracting reader if its bit is set and adds either its failure or its differences.
    // The scratch folder is emptied before each reader, so what an earlier one left cannot pass
    // for this one's work.
    const auto extract = [&](Reader reader, const QString &name, const QString &program, const QStringList &args) {
        if (!(readers & reader))
            return;
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch);
        const Run done = run(program, args);
        if (!done.ok)
            wrong << name + QStringLiteral(": ") + done.failure;
        else
            wrong << compareTrees(name, folder, scratch).mid(0, 20);
        // Rock Ridge gives read-only folders; the scratch must go again.
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwX"), scratch});
        QDir(scratch).removeRecursively();
    };
    extract(Xorriso, QStringLiteral("xorriso"), QStringLiteral("xorriso"),
            {QStringLiteral("-report_about"), QStringLiteral("SORRY"), QStringLiteral("-osirrox"),
             QStringLiteral("on:sparse=1m"), QStringLiteral("-indev"), image, QStringLiteral("-extract"),
             QStringLiteral("/"), scratch});
    extract(SevenZip, QStringLiteral("7z"), QStringLiteral("7z"),
            {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-o") + scratch, image});
    extract(Bsdtar, QStringLiteral("bsdtar"), QStringLiteral("bsdtar"),
            {QStringLiteral("-xf"), image, QStringLiteral("-C"), scratch});

    QMap<QString, qint64> want = treeOf(folder); // as isoinfo lists it: folders without a size
    for (auto it = want.begin(); it != want.end(); ++it)
        if (it.key().endsWith(u'/'))
            it.value() = -1;
    if (readers & IsoinfoRockRidge) {
        const Run listed =
            run(QStringLiteral("isoinfo"), {QStringLiteral("-R"), QStringLiteral("-l"), QStringLiteral("-i"), image});
        if (!listed.ok)
            wrong << listed.failure;
        else
            wrong << compareListing(QStringLiteral("isoinfo -R"), want,
                                    isoinfoTree(QString::fromUtf8(listed.out), false));
    }
    if (readers & IsoinfoJoliet) {
        // isoinfo knows no UTF-8 for Joliet names; Windows-1251 holds every name of these tests.
        const Run listed =
            run(QStringLiteral("isoinfo"), {QStringLiteral("-J"), QStringLiteral("-j"), QStringLiteral("cp1251"),
                                            QStringLiteral("-l"), QStringLiteral("-i"), image});
        if (!listed.ok)
            wrong << listed.failure;
        else
            wrong << compareListing(QStringLiteral("isoinfo -J"), want, isoinfoTree(cp1251::decode(listed.out), true));
    }
    if (readers & IsoinfoPrimary) {
        const Run listed = run(QStringLiteral("isoinfo"), {QStringLiteral("-l"), QStringLiteral("-i"), image});
        // Latin-1 turns each byte into one character, so bytes outside ASCII survive as letters
        // that the name pattern refuses.
        if (!listed.ok)
            wrong << listed.failure;
        else
            wrong << checkPrimary(QString::fromLatin1(listed.out), want);
    }
    // A clean exit alone is not taken as agreement; the sentence must be in the output too. The
    // last 600 bytes are shown otherwise.
    if (readers & Isovfy) {
        const Run checked = run(QStringLiteral("isovfy"), {image});
        if (!checked.ok || !checked.out.contains("No errors found"))
            wrong << QStringLiteral("isovfy: ") + QString::fromLocal8Bit(checked.out.right(600)) + checked.failure;
    }
    return wrong;
}

} // namespace quenlo::testing::isoread
