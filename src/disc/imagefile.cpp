#include "imagefile.h"

#include "base/error.h"
#include "base/fd.h"
#include "base/tempfile.h"
#include "discrules.h"
#include "base/paths.h"

#include <libisofs/libisofs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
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

// Larger writes made the kernel build large page-cache folios, which cost more than twice the
// system time per GB here (ext4); the stream is still read in large pieces.
constexpr size_t kWriteBytes = 32 << 10;

// The temporary file beside the output, made and renamed through the output's folder held
// open, so that a folder shared with others cannot redirect it; removed unless landed.
class TemporaryImage {
public:
    explicit TemporaryImage(const QString &output)
        : m_output(output)
    {
        const QFileInfo info(output);
        m_folder = Fd(::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!m_folder.valid())
            throw DiscError(writeFailure(output, errno));
        m_name = nativepath::encode(info.fileName());
        // What a killed write of this image left: of this name only, the folder may be shared.
        tempfile::removeLeftovers(m_folder.get(), m_name);
        if (const int err = m_file.create(m_folder.get(), m_name, 0666))
            throw DiscError(writeFailure(output, err));
    }

    void write(const unsigned char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_file.fd(), data, std::min(size, kWriteBytes));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw DiscError(writeFailure(m_output, errno));
            }
            data += n;
            size -= size_t(n);
        }
    }

    // A link at the output's name is replaced, never written through.
    void commit()
    {
        if (fsync(m_file.fd()) != 0)
            throw DiscError(writeFailure(m_output, errno));
        if (const int err = m_file.land(true))
            throw DiscError(writeFailure(m_output, err));
    }

private:
    QString m_output;
    Fd m_folder;
    std::string m_name;
    tempfile::TempFile m_file;
};

// The library's thread hands the stream over a sector at a time and wakes a waiting reader for
// each one: waiting for a whole piece keeps both threads off its lock. Bounded, so a stalled
// stream is still read (and its end or failure seen) rather than waited for.
void awaitPiece(burn_source *src, size_t want, const Progress &progress)
{
    for (int i = 0; i < 2000 && !progress.cancelRequested(); ++i) {
        size_t capacity = 0;
        size_t free = 0;
        if (iso_ring_buffer_get_status(src, &capacity, &free) != 1 || capacity - free >= std::min(want, capacity))
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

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
    if (!target.isEmpty() && (parent == target || parent.startsWith(target == u'/' ? target : target + u'/')))
        throw DiscError(QStringLiteral("Образ нельзя сохранить внутри папки диска «%1»: он попал бы в себя самого. "
                                       "Выберите другую папку.")
                            .arg(folder));
}

void writeImageFile(const DiscImage &image, const QString &output, Progress &progress)
{
    progress.setTotals(image.size(), 1);
    progress.startItem(nativepath::encode(output));
    TemporaryImage file(output);

    BurnSourcePtr source = image.createBurnSource();
    burn_source *src = source.get();
    const auto readBlock = src->read ? src->read : src->read_xt;
    const auto readFailure = [&] {
        return DiscError(QStringLiteral("Образ «%1» не записан: не удалось прочитать файлы папки.").arg(output));
    };
    // The stream ends a read that runs past its last byte with nothing, even when part of the
    // piece had arrived: the last read asks for exactly what is left.
    const qint64 total = image.size();
    std::vector<unsigned char> buffer(size_t(std::min<qint64>(kImageReadBytes, std::max<qint64>(total, 1))));
    qint64 written = 0;
    while (written < total) {
        if (progress.cancelRequested()) {
            src->cancel(src);
            throw DiscCancelled();
        }
        const int want = int(std::min<qint64>(qint64(buffer.size()), total - written));
        awaitPiece(src, size_t(want), progress);
        int filled = 0;
        while (filled < want) {
            const int n = readBlock(src, buffer.data() + filled, want - filled);
            if (n < 0)
                throw readFailure();
            if (n == 0)
                break;
            filled += n;
        }
        try {
            file.write(buffer.data(), size_t(filled));
        } catch (...) {
            src->cancel(src);
            throw;
        }
        progress.addBytes(filled);
        written += filled;
        if (filled < want)
            break; // ended early; told below
    }
    // A stream longer than the layout said would be just as wrong as a short one.
    if (written == total) {
        unsigned char probe[2048];
        const int n = readBlock(src, probe, int(sizeof probe));
        if (n < 0)
            throw readFailure();
        written += n;
    }
    if (written != image.size())
        throw DiscError(QStringLiteral("Образ «%1» не записан: получено %2 байт вместо %3; файлы папки, видимо, "
                                       "изменились во время записи.")
                            .arg(output)
                            .arg(written)
                            .arg(image.size()));
    // A file that changed or vanished meanwhile was filled up with zeros: that image is wrong.
    if (const QStringList problems = image.streamProblems(); !problems.isEmpty())
        throw DiscError(QStringLiteral("Образ «%1» не записан: файлы папки изменились во время записи.\n\n%2")
                            .arg(output, listFew(problems)));
    file.commit();
    progress.finishItem();
}

} // namespace quenlo::disc
