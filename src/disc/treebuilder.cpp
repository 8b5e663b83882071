/*
 * Builds the image's tree from folder listings and sorts what the disc cannot hold into fault
 * lists. The tree is one flat vector with the root at index 0, and entries refer to each other by
 * index. For each folder the order is enterFolder, addChildren, leaveFolder; the indexes
 * addChildren returns are the folders to visit next. Faults do not stop the walk: refuseFaults
 * gathers them into one DiscError at the end.
 */
#include "treebuilder.h"

#include "discimage.h"
#include "catalogue/discrules.h"

#include <algorithm>

namespace quenlo::disc {
namespace {

QString faultList(const char *heading, const QStringList &paths)
{
    return QString::fromUtf8(heading) + u'\n' + listFew(paths);
}

QString displayed(const QString &discPath)
{
    // The root's disc path is empty and would show as a blank line in the message.
    return discPath.isEmpty() ? QStringLiteral("/") : discPath;
}

// The form two names are compared in: an NFC name and its decomposed twin are one name to
// Windows' file lookup on the disc, as "a.txt" and "A.TXT" are.
std::u16string comparable(const QString &name)
{
    // NFC leaves pure ASCII unchanged, so normalising starts only at the first character outside
    // it. For example, U+0438 followed by U+0306 becomes the single U+0439.
    for (const QChar c : name)
        if (c.unicode() >= 0x80) {
            const QString composed = name.normalized(QString::NormalizationForm_C);
            return std::u16string(utf16(composed));
        }
    return std::u16string(utf16(name));
}

} // namespace

TreeBuilder::TreeBuilder(Progress *progress)
    : m_progress(progress)
{}

void TreeBuilder::startRoot(const std::string &native, const FoundEntry &root)
{
    m_tree.root = native;
    m_tree.entries.push_back(root.entry);
    iso::Entry &e = m_tree.entries.back();
    e.folder = true;
    // The root is its own parent; discPath stops at index 0 rather than following this.
    e.parent = 0;
    // m_device grows in step with m_tree.entries, files included, so one index serves both.
    m_device.push_back(root.device);
}

void TreeBuilder::enterFolder(uint32_t folder, const std::string &native)
{
    if (m_progress && m_progress->cancelRequested())
        throw DiscCancelled();
    if (m_progress)
        m_progress->startItem(native);
    // Must happen before addChildren for this folder, or a link in it that points back to the
    // folder itself would be entered.
    m_onPath.insert({m_device[folder], m_tree.entries[folder].identity});
}

void TreeBuilder::leaveFolder(uint32_t folder)
{
    // Once off the path, the same folder may be entered again through another link; only ancestors
    // are barred.
    m_onPath.erase({m_device[folder], m_tree.entries[folder].identity});
}

QString TreeBuilder::discPath(uint32_t entry) const
{
    QString path;
    // Climbs from the entry to the root, putting each parent's name in front: "c" inside "b" gives
    // "b/c", and the root gives an empty string.
    while (entry != 0) {
        const QString name = QString::fromStdString(m_tree.entries[entry].native);
        path = path.isEmpty() ? name : name + u'/' + path;
        entry = m_tree.entries[entry].parent;
    }
    return path;
}

std::vector<uint32_t> TreeBuilder::addChildren(uint32_t folder, std::vector<FoundEntry> found, bool complete)
{
    const QString parentPath = discPath(folder);
    // A listing that broke off is reported against the folder, but the entries it did deliver are
    // still processed.
    if (!complete)
        m_unreadable << displayed(parentPath);
    // The same folder gives the same image: never the order a listing happened to have.
    std::sort(found.begin(), found.end(), [](const FoundEntry &a, const FoundEntry &b) { return a.native < b.native; });

    std::vector<std::u16string> onDisc; // the names this folder gives the disc
    QStringList onDiscPaths;
    std::vector<uint32_t> folders;
    // Taken before anything is appended, so this folder's children form one unbroken run from
    // here.
    const auto first = uint32_t(m_tree.entries.size());
    for (FoundEntry &f : found) {
        const QString name = QString::fromStdString(f.native);
        const QString childPath = parentPath.isEmpty() ? name : parentPath + u'/' + name;
        // Tested first, so a dangling link is reported as unreadable whatever its name is.
        if (f.missing) {
            m_unreadable << childPath;
            continue;
        }
        // Sockets, pipes and devices are left out without being reported as a fault.
        if (f.other)
            continue;
        if (QStringList *faults = listFor(int(discnames::nameFault(utf16(name))))) {
            *faults << childPath;
            continue;
        }
        // The separator counts too: below a parent path of 100 characters, 19 remain for the name
        // out of 120.
        if (discnames::pathTooLong(size_t(parentPath.size()), size_t(name.size()))) {
            m_longPaths << childPath;
            continue;
        }
        // Recorded before the readability and loop checks, so entries dropped by those still count
        // in the collision check. onDisc and onDiscPaths must grow together, since the collision
        // groups index both.
        onDisc.push_back(comparable(name));
        onDiscPaths << childPath;
        if (!f.readable) {
            m_unreadable << childPath;
            continue;
        }
        // Device and identity together tell one folder from another, as an identity may repeat on
        // a different device.
        if (f.folder && m_onPath.count({f.device, f.entry.identity}))
            continue; // a link back up the path: entering it would never end

        iso::Entry entry = f.entry;
        entry.native = std::move(f.native);
        entry.name = std::u16string(utf16(name));
        entry.parent = folder;
        entry.folder = f.folder;
        // Both stay zero for a file; a folder gets its values when its own addChildren call ends.
        entry.firstChild = 0;
        entry.childCount = 0;
        if (f.folder)
            folders.push_back(uint32_t(m_tree.entries.size()));
        else {
            ++m_tree.fileCount;
            if (m_progress)
                m_progress->finishItem();
        }
        m_tree.entries.push_back(std::move(entry));
        m_device.push_back(f.device);
    }
    // With 5 entries beforehand and 3 accepted, firstChild is 5 and childCount 3. The folder is
    // looked up by index because the appends may have moved the vector's storage.
    m_tree.entries[folder].firstChild = first;
    m_tree.entries[folder].childCount = uint32_t(m_tree.entries.size()) - first;

    // On Windows one of two names that differ only in case hides the other.
    for (const std::vector<size_t> &group : discnames::caseCollisions(onDisc)) {
        QStringList same;
        for (const size_t i : group)
            same << onDiscPaths[qsizetype(i)];
        m_sameNames << same.join(QStringLiteral(" = "));
    }
    return folders;
}

void TreeBuilder::unreadable(uint32_t entry)
{
    m_unreadable << discPath(entry);
}

// Where a name that the disc cannot hold is reported; none for a name it can.
QStringList *TreeBuilder::listFor(int fault)
{
    // The argument is a NameFault passed as int. The cases that only break share the list of bad
    // names.
    switch (discnames::NameFault(fault)) {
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

void TreeBuilder::refuseFaults() const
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
        parts << faultList("Имена, которые совпадают без учёта регистра букв или различаются только записью "
                           "знаков с диакритикой (на Windows одно скрыло бы другое):",
                           m_sameNames);
    if (!m_unreadable.isEmpty())
        parts << faultList("Файлы и папки, которые нельзя прочитать:", m_unreadable);
    // With nothing collected the call returns quietly; otherwise the filled lists appear as
    // paragraphs in the order above.
    if (!parts.isEmpty())
        throw DiscError(QStringLiteral("Образ не записан: исправьте эти имена в папке.\n\n")
                        + parts.join(QStringLiteral("\n\n")));
}

} // namespace quenlo::disc
