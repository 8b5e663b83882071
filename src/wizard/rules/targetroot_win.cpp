#include "programrules.h"

#include "base/paths.h"

#include <windows.h>

namespace quenlo {

bool targetRootExists(const QString &path)
{
    // Only "X:\": "X:" alone or "X:name" would be taken from that drive's current folder, which
    // the user does not see.
    const QString root = winpath::driveRoot(path);
    if (root.isEmpty())
        return false;
    // An empty card reader or CD drive is no target; ask without the system's "insert a disc" box.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const DWORD attributes = GetFileAttributesW(root.toStdWString().c_str());
    SetErrorMode(previous);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace quenlo
