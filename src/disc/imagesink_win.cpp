/*
 * Stores the image through Win32 calls in a temporary file that takes the output's name at commit.
 * Folder and temporary are both held in State, and writes carry their own offsets, so the parts of
 * the image may arrive in any order. Win32 errors are turned into errno values, which writeAt and
 * finish return and the constructor and commit wrap in DiscError.
 */
#include "imagesink.h"

#include "base/fd.h"
#include "base/paths.h"
#include "base/tempfile.h"
#include "base/win32errno.h"
#include "base/winhandles.h"
#include "discimage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace quenlo::disc {
namespace {

constexpr uint64_t kWriteBytes = 1 << 20;

} // namespace

struct ImageFile::State {
    // Declared before the temporary, so it is closed after it.
    Fd folder;
    tempfile::TempFile file;
};

ImageFile::ImageFile(const QString &output, Progress &progress)
    : m_output(output)
    , m_progress(progress)
    , m(std::make_unique<State>())
{
    const QFileInfo info(output);
    std::uint32_t error = 0;
    m->folder =
        Fd(win::openFolderPath(win::widen(nativepath::encode(QDir::toNativeSeparators(info.absolutePath()))), error));
    if (!m->folder.valid())
        throw DiscError(imageWriteFailure(output, errnoFromWin32(error)));
    tempfile::removeLeftovers(m->folder.get());
    if (const int err = m->file.create(m->folder.get(), nativepath::encode(info.fileName()), 0666))
        throw DiscError(imageWriteFailure(output, err));
}

// Defined here because unique_ptr needs the complete State to destroy it.
ImageFile::~ImageFile() = default;

int ImageFile::writeAt(uint64_t offset, const unsigned char *data, uint64_t size)
{
    const HANDLE file = win::toHandle(m->file.fd());
    while (size > 0) {
        // The structure carries the 64-bit position in two halves: offset 0x140000000 (5 GiB)
        // becomes Offset 0x40000000 and OffsetHigh 1.
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        // The minimum is taken before the cast, so a size beyond 32 bits is not truncated; 2.5 MiB
        // goes out as 1, 1 and 0.5 MiB.
        if (!WriteFile(file, data, DWORD(std::min(size, kWriteBytes)), &written, &at))
            return lastErrno();
        data += written;
        offset += written;
        size -= written;
    }
    return 0;
}

intptr_t ImageFile::handle() const
{
    return -1; // no kernel copies: the writer reads and writes
}

int ImageFile::finish(uint64_t size)
{
    // Sets the length directly, without moving the file pointer as SetEndOfFile would require.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = LONGLONG(size);
    return SetFileInformationByHandle(win::toHandle(m->file.fd()), FileEndOfFileInfo, &end, sizeof end) ? 0 : lastErrno();
}

void ImageFile::commit()
{
    if (const int err = m->file.land(true)) // flushes first
        throw DiscError(imageWriteFailure(m_output, err));
}

} // namespace quenlo::disc
