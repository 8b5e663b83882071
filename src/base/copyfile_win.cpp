#include "copyfile.h"

#include <QRandomGenerator>

#include <windows.h>

namespace quenlo {

bool copyFileWithoutReplacing(const QString &source, const QString &destination)
{
    const std::wstring from = source.toStdWString();
    const std::wstring to = destination.toStdWString();
    // A link of that name counts as existing, as the file it would replace.
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const std::wstring temp =
        (destination + QStringLiteral(".part-") + QString::number(QRandomGenerator::global()->generate(), 36)).toStdWString();
    if (!CopyFileW(from.c_str(), temp.c_str(), TRUE)) {
        if (GetLastError() != ERROR_FILE_EXISTS)
            DeleteFileW(temp.c_str()); // a copy that failed half-way
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists by now.
    const bool ok = MoveFileExW(temp.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

} // namespace quenlo
