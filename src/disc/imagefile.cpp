#include "imagefile.h"

#include "base/error.h"
#include "base/fd.h"
#include "base/tempfile.h"
#include "discrules.h"
#include "base/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// system time per GB here (ext4).
constexpr uint64_t kWriteBytes = 32 << 10;

// The temporary file beside the output, made and renamed through the output's folder held
// open, so that a folder shared with others cannot redirect it; removed unless landed. It is
// written where each part of the image lies; what is never written (the system area, the ends
// of sectors, holes of sparse files) reads as zeros.
class TemporaryImage : public iso::ImageSink {
public:
    TemporaryImage(const QString &output, Progress &progress)
        : m_output(output)
        , m_progress(progress)
    {
        const QFileInfo info(output);
        m_folder = Fd(::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!m_folder.valid())
            throw DiscError(writeFailure(output, errno));
        m_name = nativepath::encode(info.fileName());
        // What killed image writes left here, whatever image they were for; a live write's stays.
        tempfile::removeLeftovers(m_folder.get());
        if (const int err = m_file.create(m_folder.get(), m_name, 0666))
            throw DiscError(writeFailure(output, err));
    }

    int writeAt(uint64_t offset, const unsigned char *data, uint64_t size) override
    {
        while (size > 0) {
            const ssize_t n = ::pwrite(m_file.fd(), data, size_t(std::min(size, kWriteBytes)), off_t(offset));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            data += n;
            offset += uint64_t(n);
            size -= uint64_t(n);
        }
        return 0;
    }

    intptr_t handle() const override { return m_file.fd(); }
    int finish(uint64_t size) override { return ::ftruncate(m_file.fd(), off_t(size)) == 0 ? 0 : errno; }
    bool stopping() const override { return m_progress.cancelRequested(); }
    void advanced(uint64_t bytes) override { m_progress.addBytes(qint64(bytes)); }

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
    Progress &m_progress;
    Fd m_folder;
    std::string m_name;
    tempfile::TempFile m_file;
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
    if (!target.isEmpty() && (parent == target || parent.startsWith(target == u'/' ? target : target + u'/')))
        throw DiscError(QStringLiteral("Образ нельзя сохранить внутри папки диска «%1»: он попал бы в себя самого. "
                                       "Выберите другую папку.")
                            .arg(folder));
}

void writeImageFile(const DiscImage &image, const QString &output, Progress &progress)
{
    progress.setTotals(image.size(), 1);
    progress.startItem(nativepath::encode(output));
    TemporaryImage file(output, progress);
    const iso::WriteOutcome outcome = iso::writeImage(image.layout(), file);
    if (outcome.stopped)
        throw DiscCancelled();
    if (outcome.error)
        throw DiscError(writeFailure(output, outcome.error));
    // A file that changed, grew, shrank or vanished meanwhile: that image would be wrong.
    if (!outcome.changed.empty())
        throw DiscError(QStringLiteral("Образ «%1» не записан: файлы папки изменились во время записи.\n\n%2")
                            .arg(output, listFew(image.problems(outcome.changed))));
    file.commit();
    progress.finishItem();
}

} // namespace quenlo::disc
