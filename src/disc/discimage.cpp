#include "discimage.h"

#include "base/error.h"
#include "progress/sizetext.h"
#include "base/tempfile.h"
#include "discrules.h"
#include "isomessages.h"
#include "base/paths.h"

#include <libisofs/libisofs.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quenlo::disc {

DiscCancelled::DiscCancelled()
    : DiscError(QStringLiteral("Запись образа отменена."))
{}

void releaseBurnSource(burn_source *source)
{
    if (!source)
        return;
    if (--source->refcount < 1) {
        if (source->free_data)
            source->free_data(source);
        std::free(source);
    }
}

namespace {

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (iso_init() < 0)
            throw DiscError(QStringLiteral("Не удалось запустить библиотеку образов дисков (libisofs)."));
        // Names on disk are UTF-8 whatever the locale says; messages go to the queue, not stderr.
        iso_set_local_charset(const_cast<char *>("UTF-8"), 0);
        iso_set_msgs_severities(const_cast<char *>("SORRY"), const_cast<char *>("NEVER"), const_cast<char *>("quenlo"));
    });
}

QString libraryMessage(int code)
{
    const QStringList queued = isomessages::take();
    return queued.isEmpty() ? QString::fromLatin1(iso_error_to_msg(code)) : queued.constLast();
}

struct OptsRelease {
    void operator()(IsoWriteOpts *opts) const { iso_write_opts_free(opts); }
};
using OptsPtr = std::unique_ptr<IsoWriteOpts, OptsRelease>;

OptsPtr writeOptions()
{
    IsoWriteOpts *raw = nullptr;
    // Distribution: Rock Ridge and Joliet, readable permissions, no owner of this machine.
    if (iso_write_opts_new(&raw, 2) < 0)
        throw std::bad_alloc();
    OptsPtr opts(raw);
    iso_write_opts_set_iso_level(raw, 3);
    iso_write_opts_set_rockridge(raw, 1);
    iso_write_opts_set_joliet(raw, 1);
    iso_write_opts_set_joliet_long_names(raw, 1);
    // Room for a few of the pieces the image writer reads, so the library's thread goes on
    // while one is written out.
    iso_write_opts_set_fifo_size(raw, 2048);
    return opts;
}

QString faultList(const char *heading, const QStringList &paths)
{
    return QString::fromUtf8(heading) + u'\n' + listFew(paths);
}

// One pass over the folder: every name checked, every entry added to the image tree.
class TreeBuilder {
public:
    TreeBuilder(IsoImage *image, Progress *progress)
        : m_image(image)
        , m_progress(progress)
    {}

    void walk(const std::string &native, IsoDir *dir, const QString &discPath)
    {
        if (m_progress && m_progress->cancelRequested())
            throw DiscCancelled();
        if (m_progress)
            m_progress->startItem(native);

        DIR *listing = opendir(native.c_str());
        if (!listing) {
            m_unreadable << displayed(discPath);
            return;
        }
        struct Closer {
            DIR *d;
            ~Closer() { closedir(d); }
        } closer{listing};

        std::vector<std::string> names;
        errno = 0;
        while (const dirent *entry = readdir(listing)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (tempfile::isTemporary(name))
                continue; // a write in progress or a killed one's leftover: never part of the disc
            names.emplace_back(name);
        }
        if (errno != 0)
            m_unreadable << displayed(discPath);

        const size_t parentLength = size_t(discPath.size());
        std::vector<std::u16string> onDisc; // the names this folder gives the disc
        QStringList onDiscPaths;
        for (const std::string &name : names) {
            const QString qname = QString::fromStdString(name);
            const QString childPath = discPath.isEmpty() ? qname : discPath + u'/' + qname;
            const std::string childNative = nativepath::join(native, name);

            struct stat st {};
            if (fstatat(dirfd(listing), name.c_str(), &st, 0) != 0) {
                // A dangling link or an entry gone meanwhile: nothing the disc could hold.
                m_unreadable << childPath;
                continue;
            }
            const bool isDir = S_ISDIR(st.st_mode);
            if (!isDir && !S_ISREG(st.st_mode))
                continue; // sockets, pipes and devices cannot go on a disc

            if (QStringList *faults = listFor(discnames::nameFault(utf16(qname)))) {
                *faults << childPath;
                continue;
            }
            if (discnames::pathTooLong(parentLength, size_t(qname.size()))) {
                m_longPaths << childPath;
                continue;
            }
            onDisc.push_back(std::u16string(utf16(qname)));
            onDiscPaths << childPath;
            if (faccessat(dirfd(listing), name.c_str(), isDir ? (R_OK | X_OK) : R_OK, 0) != 0) {
                m_unreadable << childPath;
                continue;
            }
            if (isDir && !m_onPath.insert({st.st_dev, st.st_ino}).second)
                continue; // a link back up the path: entering it would never end

            IsoNode *node = nullptr;
            const int added = iso_tree_add_node(m_image, dir, childNative.c_str(), &node);
            if (added < 0) {
                if (isDir)
                    m_onPath.erase({st.st_dev, st.st_ino});
                if (added == int(ISO_OUT_OF_MEM))
                    throw std::bad_alloc();
                m_failed << QStringLiteral("%1: %2").arg(childPath, libraryMessage(added));
                continue;
            }
            if (isDir) {
                walk(childNative, reinterpret_cast<IsoDir *>(node), childPath);
                m_onPath.erase({st.st_dev, st.st_ino});
            } else {
                ++m_files;
                m_built.push_back({childNative, st.st_dev, st.st_ino, st.st_size, st.st_mtim});
                if (m_progress)
                    m_progress->finishItem();
            }
        }
        // On Windows one of two names that differ only in case hides the other.
        for (const std::vector<size_t> &group : discnames::caseCollisions(onDisc)) {
            QStringList same;
            for (const size_t i : group)
                same << onDiscPaths[qsizetype(i)];
            m_sameNames << same.join(QStringLiteral(" = "));
        }
    }

    void enterRoot(const std::string &native)
    {
        struct stat st {};
        if (stat(native.c_str(), &st) == 0)
            m_onPath.insert({st.st_dev, st.st_ino});
    }

    // Everything that would not reach the disc as it is, in one message.
    void refuseFaults() const
    {
        QStringList parts;
        if (!m_longNames.isEmpty())
            parts << faultList("Имена длиннее 103 знаков (на диске они были бы обрезаны):", m_longNames);
        if (!m_longPaths.isEmpty())
            parts << faultList("Пути длиннее 120 знаков (240 байт в Joliet; на диске их бы не было):", m_longPaths);
        if (!m_badNames.isEmpty())
            parts << faultList("Имена со знаками, которых нет на диске или не допускает Windows "
                               "(< > : \" / \\ | ? * ; управляющие знаки, эмодзи):",
                               m_badNames);
        if (!m_trailingNames.isEmpty())
            parts << faultList("Имена с точкой или пробелом в конце (Windows их отбрасывает, и файл не открыть):",
                               m_trailingNames);
        if (!m_deviceNames.isEmpty())
            parts << faultList("Имена устройств Windows (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, CONIN$, "
                               "CONOUT$, также с расширением):",
                               m_deviceNames);
        if (!m_sameNames.isEmpty())
            parts << faultList("Имена, которые совпадают без учёта регистра букв (на Windows одно скрыло бы "
                               "другое):",
                               m_sameNames);
        if (!m_unreadable.isEmpty())
            parts << faultList("Файлы и папки, которые нельзя прочитать:", m_unreadable);
        if (!m_failed.isEmpty())
            parts << faultList("Не удалось добавить в образ:", m_failed);
        if (!parts.isEmpty())
            throw DiscError(QStringLiteral("Образ не записан: исправьте эти имена в папке.\n\n")
                            + parts.join(QStringLiteral("\n\n")));
    }

    qint64 files() const { return m_files; }
    std::vector<BuiltFile> takeBuilt() { return std::move(m_built); }

private:
    static QString displayed(const QString &discPath) { return discPath.isEmpty() ? QStringLiteral("/") : discPath; }

    // Where a name that the disc cannot hold is reported; none for a name it can.
    QStringList *listFor(discnames::NameFault fault)
    {
        switch (fault) {
        case discnames::NameFault::None:
            return nullptr;
        case discnames::NameFault::TooLong:
            return &m_longNames;
        case discnames::NameFault::TrailingDotOrSpace:
            return &m_trailingNames;
        case discnames::NameFault::ReservedName:
            return &m_deviceNames;
        case discnames::NameFault::Empty:
        case discnames::NameFault::DotName:
        case discnames::NameFault::ForbiddenCharacter:
        case discnames::NameFault::OutsideUcs2:
            break;
        }
        return &m_badNames;
    }

    IsoImage *m_image;
    Progress *m_progress;
    std::set<std::pair<dev_t, ino_t>> m_onPath;
    QStringList m_longNames, m_longPaths, m_badNames, m_trailingNames, m_deviceNames, m_sameNames, m_unreadable, m_failed;
    qint64 m_files = 0;
    std::vector<BuiltFile> m_built;
};

} // namespace

DiscImage DiscImage::build(const QString &folder, const QString &label, Progress *progress)
{
    initLibrary();
    if (const QString problem = labelProblem(label); !problem.isEmpty())
        throw DiscError(problem);

    const std::string native = nativepath::encode(folder);
    struct stat st {};
    if (native.empty() || stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DiscError(QStringLiteral("Папка «%1» не найдена.").arg(folder));

    DiscImage result;
    result.m_label = label;
    if (iso_image_new(label.toUtf8().constData(), &result.m_image) < 0)
        throw std::bad_alloc();
    iso_tree_set_follow_symlinks(result.m_image, 1);
    iso_tree_set_ignore_hidden(result.m_image, 0);
    iso_tree_set_ignore_special(result.m_image, 1 | 2 | 4 | 8);

    TreeBuilder builder(result.m_image, progress);
    builder.enterRoot(native);
    builder.walk(native, iso_image_get_root(result.m_image), QString());
    builder.refuseFaults();
    result.m_files = builder.files();
    result.m_built = builder.takeBuilt();

    // The size comes from the layout libisofs makes for a stream; that first stream is kept for
    // the first reader, so the layout is not made twice.
    result.m_pending = result.createBurnSource().release();
    result.m_size = qint64(result.m_pending->get_size(result.m_pending));
    return result;
}

DiscImage::DiscImage(DiscImage &&other) noexcept
    : m_image(std::exchange(other.m_image, nullptr))
    , m_pending(std::exchange(other.m_pending, nullptr))
    , m_size(other.m_size)
    , m_files(other.m_files)
    , m_label(std::move(other.m_label))
    , m_built(std::move(other.m_built))
{}

DiscImage &DiscImage::operator=(DiscImage &&other) noexcept
{
    if (this != &other) {
        release();
        m_image = std::exchange(other.m_image, nullptr);
        m_pending = std::exchange(other.m_pending, nullptr);
        m_size = other.m_size;
        m_files = other.m_files;
        m_label = std::move(other.m_label);
        m_built = std::move(other.m_built);
    }
    return *this;
}

DiscImage::~DiscImage()
{
    release();
}

void DiscImage::release()
{
    if (m_pending) {
        m_pending->cancel(m_pending);
        releaseBurnSource(std::exchange(m_pending, nullptr));
    }
    if (m_image)
        iso_image_unref(m_image);
    m_image = nullptr;
}

BurnSourcePtr DiscImage::createBurnSource() const
{
    if (m_pending)
        return BurnSourcePtr(std::exchange(m_pending, nullptr));
    isomessages::discard(); // what follows belongs to this stream
    OptsPtr opts = writeOptions();
    burn_source *raw = nullptr;
    const int made = iso_image_create_burn_source(m_image, opts.get(), &raw);
    if (made < 0)
        throw DiscError(QStringLiteral("Не удалось составить образ: %1").arg(libraryMessage(made)));
    return BurnSourcePtr(raw);
}

QStringList takeStreamProblems()
{
    return isomessages::take();
}

QStringList DiscImage::streamProblems() const
{
    QStringList problems = takeStreamProblems();
    for (const BuiltFile &file : m_built) {
        struct stat st {};
        const bool same = ::stat(file.native.c_str(), &st) == 0 && st.st_dev == file.device && st.st_ino == file.inode
                          && st.st_size == file.size && st.st_mtim.tv_sec == file.modified.tv_sec
                          && st.st_mtim.tv_nsec == file.modified.tv_nsec;
        if (same)
            continue;
        const QString path = nativepath::decode(file.native);
        // libisofs may have said so already, in its words that quote the path.
        bool told = false;
        for (const QString &problem : std::as_const(problems))
            told = told || problem.contains(u'"' + path + u'"');
        if (!told)
            problems << QStringLiteral("File \"%1\" changed while the image was made").arg(path);
    }
    return problems;
}

qint64 capacityBytes(qint32 capacityMb)
{
    return qint64(capacityMb) * 1000000;
}

void checkCapacity(qint64 imageBytes, qint64 capacityBytes)
{
    if (imageBytes <= capacityBytes)
        return;
    const auto mb = [](qint64 bytes) { return sizetext::megabytes(bytes, sizetext::Language::Russian); };
    throw DiscError(QStringLiteral("Образ не помещается на диск: его размер %1, а ёмкость диска %2.\n"
                                   "Размер образа больше суммы размеров файлов: в нём есть каталоги, "
                                   "и каждый файл занимает целые сектора по 2 КБ.")
                        .arg(mb(imageBytes), mb(capacityBytes)));
}

} // namespace quenlo::disc
