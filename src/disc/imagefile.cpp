/*
 * Checks where an image may be saved and copies a DiscImage's burn source into a file there.
 * Sectors are read into a buffer, full buffers go to a temporary file, and the byte count and the
 * stream's reported problems are checked before commit() renames that file to the output name.
 * Until then an exception, cancel included, unwinds through TemporaryImage, whose destructor
 * deletes the partial file. writeImageFile() does not call checkOutput() itself.
 */
#include "imagefile.h"

#include "base/error.h"
#include "base/umask.h"
#include "discrules.h"

#include <libisofs/libisofs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenlo::disc {
namespace {

QString writeFailure(const QString &output, int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Образ «%1» не записан: на диске не хватает места.").arg(output);
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Образ «%1» не записан: нет доступа к папке (%2).").arg(output, systemErrorText(err));
    default:
        return QStringLiteral("Образ «%1» не записан: %2.").arg(output, systemErrorText(err));
    }
}

// The temporary file beside the output; removed unless kept.
class TemporaryImage {
public:
    explicit TemporaryImage(const QString &output)
        : m_output(output)
    {
        const QFileInfo info(output);
        // The file is made in the output's own folder so that the later rename stays within one
        // file system: "/d/game.iso" gives the template "/d/.game.iso.XXXXXX". mkostemp writes the
        // chosen name over the X's inside m_path, which rename and unlink then use.
        m_path = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
        m_fd = mkostemp(m_path.data(), O_CLOEXEC);
        if (m_fd < 0)
            throw DiscError(writeFailure(output, errno));
        // mkstemp leaves it private; an image is an ordinary file like any other.
        fchmod(m_fd, 0666 & ~currentUmask());
    }
    ~TemporaryImage()
    {
        if (m_fd >= 0)
            close(m_fd);
        if (!m_kept)
            unlink(m_path.constData());
    }

    void write(const unsigned char *data, size_t size)
    {
        // write() may take fewer bytes than offered, so the rest is offered again; a size of 0
        // writes nothing.
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw DiscError(writeFailure(m_output, errno));
            }
            data += n;
            size -= size_t(n);
        }
    }

    void commit()
    {
        // The data is forced to disk before the rename, so the output name does not appear ahead
        // of its contents. m_fd becomes -1 before close() runs: even when close() fails, the
        // destructor must not close that number again.
        if (fsync(m_fd) != 0 || close(std::exchange(m_fd, -1)) != 0)
            throw DiscError(writeFailure(m_output, errno));
        if (rename(m_path.constData(), QFile::encodeName(m_output).constData()) != 0)
            throw DiscError(writeFailure(m_output, errno));
        m_kept = true;
    }

private:
    QString m_output;
    QByteArray m_path;
    int m_fd = -1;
    bool m_kept = false;
};

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

void checkOutput(const QString &output, const QString &folder)
{
    const QFileInfo info(output);
    if (info.fileName().isEmpty() || info.isDir())
        throw DiscError(QStringLiteral("«%1» — папка, а не файл образа.").arg(output));
    const QString parent = canonical(info.absolutePath());
    if (parent.isEmpty())
        throw DiscError(QStringLiteral("Папка «%1» для образа не найдена.").arg(info.absolutePath()));
    const QString target = canonical(folder);
    // The added slash keeps siblings apart: folder "/home/a" refuses "/home/a/x" but accepts
    // "/home/ab". For the root it is left out, as "//" would match no canonical path. A folder
    // that does not resolve gives an empty target and skips the comparison.
    if (!target.isEmpty() && (parent == target || parent.startsWith(target == u'/' ? target : target + u'/')))
        throw DiscError(QStringLiteral("Образ нельзя сохранить внутри папки диска «%1»: он попал бы в себя самого. "
                                       "Выберите другую папку.")
                            .arg(folder));
}

void writeImageFile(const DiscImage &image, const QString &output, Progress &progress)
{
    progress.setTotals(image.size(), 1);
    progress.startItem(QFile::encodeName(output).toStdString());
    TemporaryImage file(output);

    BurnSourcePtr source = image.createBurnSource();
    burn_source *src = source.get();
    const auto readBlock = src->read ? src->read : src->read_xt;
    // Read one sector at a time (larger reads have lost the image's tail); write in large
    // pieces, as one system call per sector costs more than the image itself.
    constexpr int sector = 2048;
    // Room for 512 sectors, 1048576 bytes. With 511 sectors held, one more read still fits
    // exactly; with 512 it would overrun, so the loop flushes first.
    std::vector<unsigned char> buffer(512 * sector);
    size_t filled = 0;
    qint64 written = 0;
    const auto flush = [&] {
        try {
            file.write(buffer.data(), filled);
        } catch (...) {
            // The source is told to stop producing before the exception leaves, just as on a
            // cancel.
            src->cancel(src);
            throw;
        }
        progress.addBytes(qint64(filled));
        written += qint64(filled);
        filled = 0;
    };
    for (;;) {
        if (progress.cancelRequested()) {
            src->cancel(src);
            throw DiscCancelled();
        }
        const int n = readBlock(src, buffer.data() + filled, sector);
        if (n == 0)
            break;
        if (n < 0)
            throw DiscError(QStringLiteral("Образ «%1» не записан: не удалось прочитать файлы папки.").arg(output));
        filled += size_t(n);
        if (filled + sector > buffer.size())
            flush();
    }
    // Writes what is left below a full buffer, possibly nothing, so that `written` is final before
    // it is compared.
    flush();
    if (written != image.size())
        throw DiscError(QStringLiteral("Образ «%1» не записан: получено %2 байт вместо %3; файлы папки, видимо, "
                                       "изменились во время записи.")
                            .arg(output)
                            .arg(written)
                            .arg(image.size()));
    // A file that changed or vanished meanwhile was filled up with zeros: that image is wrong.
    if (const QStringList problems = takeStreamProblems(); !problems.isEmpty())
        throw DiscError(QStringLiteral("Образ «%1» не записан: файлы папки изменились во время записи.\n\n%2")
                            .arg(output, listFew(problems)));
    file.commit();
    progress.finishItem();
}

} // namespace quenlo::disc
