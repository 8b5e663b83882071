#include "system.h"

#include "win32errno.h"
#include "winhandles.h"

#include <windows.h>

#include <bit>
#include <cerrno>
#include <cstdint>

namespace quenlo {

bool fitsOneNameOnDisk(const QString &name)
{
    // NTFS names are up to 255 UTF-16 units; a lone surrogate would not come back as it went.
    return name.size() <= 255 && name.isValidUtf16();
}

bool makeOneFolder(const QString &path)
{
    return CreateDirectoryW(path.toStdWString().c_str(), nullptr);
}

Fd openFolderForNames(const QString &path)
{
    std::uint32_t error = 0;
    Fd folder(win::openFolderPath(path.toStdWString(), error));
    if (!folder.valid())
        errno = errnoFromWin32(error);
    return folder;
}

int allowedCpus()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(std::uint64_t(process));
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

} // namespace quenlo
