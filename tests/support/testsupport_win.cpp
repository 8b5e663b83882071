#include "testsupport.h"

#include <windows.h>

namespace quenlo::testing {

bool makeReadOnly(const QString &path)
{
    // The read-only attribute keeps a file from being written; a folder's does not.
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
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

} // namespace quenlo::testing
