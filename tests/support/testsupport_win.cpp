/*
 * Blocks writes through the read-only attribute for single files, and through open handles for the
 * files of a folder. FolderBlock owns those handles from construction until release, which closes
 * them.
 */
#include "testsupport.h"

#include <QDir>

#include <windows.h>

namespace quenlo::testing {

bool makeReadOnly(const QString &path)
{
    // The read-only attribute keeps a file from being written; a folder's does not.
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A folder is reported as impossible rather than marked, so callers can tell that nothing
    // protects it.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

void makeWritable(const QString &path)
{
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(name.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

FolderBlock::FolderBlock(const QString &folder)
    : m_folder(folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Sharing only reads means that, while the handle is open, others may read the file but
        // cannot open it for writing or deletion. Files in subfolders are not covered.
        const HANDLE file = CreateFileW(QDir::toNativeSeparators(QDir(folder).filePath(name)).toStdWString().c_str(),
                                        GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            m_handles << reinterpret_cast<qintptr>(file);
    }
    // One opened file is enough to count as held; an empty folder gives false.
    m_held = !m_handles.isEmpty();
}

void FolderBlock::release()
{
    for (const qintptr handle : std::as_const(m_handles))
        CloseHandle(reinterpret_cast<HANDLE>(handle));
    m_handles.clear();
    m_held = false;
}

std::optional<QStringList> ScratchTrash::trashed() const
{
    // nullopt says that the trash cannot be listed here, unlike an empty list.
    return std::nullopt;
}

} // namespace quenlo::testing
