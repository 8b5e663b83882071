/*
 * Turns a folder into a laid-out image that no longer changes, and answers questions about it.
 * build() checks the label, walks the folder into a tree, refuses what the walk found at fault and
 * only then makes the layout, which copies of the DiscImage share. Refusals are thrown as
 * DiscError.
 */
#include "discimage.h"

#include "base/paths.h"
#include "progress/sizetext.h"
#include "catalogue/discrules.h"
#include "treebuilder.h"

#include <ctime>

namespace quenlo::disc {

DiscCancelled::DiscCancelled()
    : DiscError(QStringLiteral("Запись образа отменена."))
{}

qint64 volumeTime()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    // An unset, malformed or negative value falls through to the clock; "0" is accepted and means
    // the start of 1970.
    if (ok && seconds >= 0)
        return seconds;
    return qint64(std::time(nullptr));
}

DiscImage DiscImage::build(const QString &folder, const QString &label, Progress *progress)
{
    if (const QString problem = labelProblem(label); !problem.isEmpty())
        throw DiscError(problem);

    const std::string native = nativepath::encode(folder);
    TreeBuilder builder(progress);
    if (native.empty() || !walkFolder(native, builder))
        throw DiscError(QStringLiteral("Папка «%1» не найдена.").arg(folder));
    builder.refuseFaults();

    iso::Volume volume;
    volume.primaryLabel = isoLabel(label).toStdString();
    volume.jolietLabel = std::u16string(utf16(label));
    volume.created = volumeTime();

    DiscImage result;
    result.m_label = label;
    result.m_layout = std::make_shared<const iso::Layout>(builder.takeTree(), std::move(volume));
    return result;
}

std::unique_ptr<iso::ImageReader> DiscImage::openStream() const
{
    return std::make_unique<iso::ImageReader>(*m_layout);
}

QStringList DiscImage::problems(const std::vector<uint32_t> &changed) const
{
    QStringList paths;
    const iso::SourceFiles files(m_layout->tree());
    // The numbers in `changed` index this layout's own tree, so they mean nothing for another
    // image.
    for (const uint32_t entry : changed)
        paths << nativepath::decode(files.path(entry));
    return paths;
}

qint64 capacityBytes(qint32 capacityMb)
{
    // Widened before multiplying: 4700 MB gives 4,700,000,000 bytes, which is past the 32-bit
    // range.
    return qint64(capacityMb) * 1000000;
}

void checkCapacity(qint64 imageBytes, qint64 capacityBytes)
{
    // An image exactly as large as the capacity still fits.
    if (imageBytes <= capacityBytes)
        return;
    const auto mb = [](qint64 bytes) { return sizetext::megabytes(bytes, sizetext::Language::Russian); };
    throw DiscError(QStringLiteral("Образ не помещается на диск: его размер %1, а ёмкость диска %2.\n"
                                   "Размер образа больше суммы размеров файлов: в нём есть каталоги, "
                                   "и каждый файл занимает целые сектора по 2 КБ.")
                        .arg(mb(imageBytes), mb(capacityBytes)));
}

} // namespace quenlo::disc
