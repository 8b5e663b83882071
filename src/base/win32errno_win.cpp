/*
 * Translates failures between Win32 error codes and errno values. Several Win32 codes share one
 * errno, so the way back is ambiguous; each thread therefore remembers the last failing code it
 * mapped together with its errno. The reverse lookup returns that code while the errno still
 * matches, and otherwise falls back to a fixed table.
 */
#include "win32errno.h"

#include <cerrno>
#include <windows.h>

namespace quenlo {

namespace {

struct MappedError {
    unsigned long win32 = ERROR_SUCCESS;
    int err = 0;
};

// Starts as the success pair and is replaced on each failed mapping, so one thread's failure does
// not affect the description another thread gives.
thread_local MappedError lastMapped;

int mapped(unsigned long error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

// Not an exact inverse of mapped(): EPERM and EISDIR also become ERROR_ACCESS_DENIED, which maps
// back to EACCES. EIO has no case and ends as ERROR_GEN_FAILURE.
unsigned long usualWin32Error(int err)
{
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_DIRECTORY;
    case EINVAL:
        return ERROR_INVALID_NAME;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EWOULDBLOCK:
        return ERROR_LOCK_VIOLATION;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace

int errnoFromWin32(unsigned long error)
{
    const int err = mapped(error);
    // Mapping a success leaves the remembered failure in place.
    if (err != 0)
        lastMapped = {error, err};
    return err;
}

unsigned long win32ErrorFor(int err)
{
    // After ERROR_PATH_NOT_FOUND was mapped to ENOENT, asking for ENOENT gives
    // ERROR_PATH_NOT_FOUND again, while asking for EEXIST gives the table's ERROR_FILE_EXISTS.
    return err != 0 && lastMapped.err == err ? lastMapped.win32 : usualWin32Error(err);
}

int lastErrno()
{
    // Call this right after the failing call, as a later Win32 call may overwrite the thread's
    // last error.
    return errnoFromWin32(GetLastError());
}

} // namespace quenlo
