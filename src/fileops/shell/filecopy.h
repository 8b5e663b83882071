#pragma once

#include "base/contentcopy.h"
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

// Copies one planned file, its contents as ContentCopier moves them; permission bits and times
// kept. A file is written beside its name as a temporary (base/tempfile.h) and renamed into
// place when whole: over the file it replaces, or only where the name is still free. Whatever
// fails, is stopped or killed leaves no partial file under the real name. A file of a new folder
// that lands whole (`direct`) is written under its own name: the folder is the temporary. With
// `root` set the file is made below it by name, and a link on the way or in the file's place is
// refused, neither followed nor replaced.
class FileCopier {
public:
    explicit FileCopier(FileCopyContext &context);

    Outcome copy(const FileToCopy &file);

private:
    // Into a new folder that lands whole: no temporary of its own.
    Outcome copyDirect(const FileToCopy &file, int in, const struct stat &st, int folder, const std::string &name,
                       mode_t permissions);
    // The bytes, the permission bits and the times.
    Outcome writeContents(const FileToCopy &file, int in, int out, const struct stat &st, mode_t permissions);
    // The open folder `file` is written in, or -1 with errno.
    int destinationFolder(const FileToCopy &file);

    FileCopyContext &m_context;
    ContentCopier m_contents;
    fs::Fd m_folder;
    int m_folderRoot = -1;
    std::string m_folderPath;
};

} // namespace quenlo::shell
