/*
 * Questions an image by running isoinfo or xorriso afresh for each query, or by reading its
 * descriptor sectors directly. The tool queries go through run(), which hands back raw standard
 * output to be decoded and searched line by line; nothing is kept between calls. Most failures
 * reach the caller as a marker value or as whatever output there was, not as an exception.
 */
#include "isoreader.h"

#include "base/codepage.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace quenlo::testing::isoread {
namespace {

// Runs a tool with arguments passed as raw bytes (isoinfo compares Joliet names in the
// character set given with -j, and has no UTF-8 among them). Standard output comes back.
QByteArray run(const QList<QByteArray> &args, bool *ok = nullptr)
{
    // The child writes straight into this file, so there is no pipe that could fill up and block
    // it.
    QTemporaryFile out;
    if (!out.open())
        qFatal("no temporary file");
    // The pointers lead into the buffers of args, which must therefore outlive the spawn.
    std::vector<char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(const_cast<char *>(arg.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.handle(), 1);
    pid_t pid = 0;
    int status = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started)
        waitpid(pid, &status, 0);
    // A tool ended by a signal counts as failed, like one that never started.
    const bool good = started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ok)
        *ok = good;
    if (!good)
        qWarning() << args << "failed";
    // The child shares this descriptor's offset and left it at the end of its output.
    out.seek(0);
    return out.readAll();
}

QByteArray cp(const QString &text)
{
    return cp1251::encode(text).value_or(QByteArray("?"));
}

} // namespace

QStringList jolietPaths(const QString &image)
{
    QStringList paths;
    const QString text = cp1251::decode(run({"isoinfo", "-J", "-j", "cp1251", "-f", "-i", QFile::encodeName(image)}));
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        paths << (line.endsWith(QStringLiteral(";1")) ? line.chopped(2) : line); // Windows drops the version
    return paths;
}

QByteArray jolietFile(const QString &image, const QString &path)
{
    // isoinfo wants the ";1" that jolietPaths() takes off, so a path from there can be passed in
    // here.
    return run({"isoinfo", "-J", "-j", "cp1251", "-i", QFile::encodeName(image), "-x", cp(path + QStringLiteral(";1"))});
}

QString primaryVolumeId(const QString &image)
{
    const QString text = cp1251::decode(run({"isoinfo", "-d", "-i", QFile::encodeName(image)}));
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(QStringLiteral("Volume id:")))
            return line.mid(10).trimmed();
    return QStringLiteral("<none>");
}

qint64 volumeBytes(const QString &image)
{
    const QString text = QString::fromLatin1(run({"isoinfo", "-d", "-i", QFile::encodeName(image)}));
    // The size is told in 2048-byte blocks: "181" gives 370688.
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(QStringLiteral("Volume size is:")))
            return line.mid(15).trimmed().toLongLong() * 2048;
    return -1;
}

QString jolietVolumeId(const QString &image)
{
    QFile file(image);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    // Volume descriptors start at sector 16, one to a sector; type 255 ends them, and the bound of
    // 32 ends the search without one.
    for (qint64 sector = 16; sector < 32; ++sector) {
        file.seek(sector * 2048);
        const QByteArray descriptor = file.read(2048);
        if (descriptor.size() < 2048 || descriptor.mid(1, 5) != "CD001" || quint8(descriptor[0]) == 255)
            break;
        if (descriptor[0] == 2 && descriptor.mid(88, 3) == "%/E") {
            QString label;
            // Sixteen big-endian UTF-16 units: bytes 04 1C give "М".
            for (int i = 40; i < 72; i += 2)
                label += QChar(char16_t((quint8(descriptor[i]) << 8) | quint8(descriptor[i + 1])));
            return label.trimmed();
        }
    }
    return QStringLiteral("<none>");
}

bool extractAll(const QString &image, const QString &into)
{
    bool ok = false;
    run({"xorriso", "-report_about", "SORRY", "-abort_on", "FAILURE", "-osirrox", "on", "-indev",
         QFile::encodeName(image), "-extract", "/", QFile::encodeName(into)},
        &ok);
    return ok;
}

} // namespace quenlo::testing::isoread
