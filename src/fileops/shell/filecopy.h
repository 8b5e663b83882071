#pragma once

#include "copyplan.h"
#include "nativefs.h"
#include "shellerror.h"

#include <atomic>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace quenlo {
class Progress;
}

namespace quenlo::shell {

// What the copiers of one operation share.
struct FileCopyContext {
    Progress &progress;
    qint64 chunkBytes = 16 << 20; // how much is copied between two looks at Cancel
    mode_t umask = 0777;
    std::atomic<bool> stop{false};      // another copier failed
    std::atomic<bool> cloneWorks{true}; // cleared at the first refused reflink

    bool stopping() const;
};

// Copies one planned file: contents by reflink where the file system has it, else in the kernel
// (copy_file_range; sendfile across file systems), else by reading and writing; the holes of a
// sparse file stay holes; permission bits and times kept. A file that
// replaces another is written beside it and renamed over it. Whatever fails or is stopped
// leaves no partial file behind. With `root` set the file is made below it by name, and a link
// on the way or in the file's place is refused, neither followed nor replaced.
class FileCopier {
public:
    explicit FileCopier(FileCopyContext &context)
        : m_context(context)
    {}

    Outcome copy(const FileToCopy &file);

private:
    enum class Contents { Done, Stopped, Failed };
    Contents copyContents(int in, int out, const struct stat &st, int &err);
    Contents copySparse(int in, int out, qint64 size, int &err);
    Contents copyRange(int in, int out, qint64 offset, qint64 length, int &err);
    Contents copyBySending(int in, int out, loff_t inPos, qint64 length, int &err);
    Contents copyByReading(int in, int out, qint64 limit, int &err);

    // The open folder `file` is written in, or -1 with errno.
    int destinationFolder(const FileToCopy &file);

    FileCopyContext &m_context;
    std::vector<char> m_buffer;
    fs::Fd m_folder;
    int m_folderRoot = -1;
    std::string m_folderPath;
};

} // namespace quenlo::shell
