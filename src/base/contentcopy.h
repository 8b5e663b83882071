#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace quenlo {

// Moves the bytes of one open regular file into another, the cheapest way the kernel allows:
// a reflink where the file system shares blocks, else copy_file_range, else sendfile (across
// file systems), else reading and writing. A way the kernel refuses hands the rest of the file
// to the next one. The holes of a sparse file stay holes; a file that claims to be empty is
// still read to its end (pseudo files).
class ContentCopier {
public:
    enum class Result { Done, Stopped, Failed };

    struct Options {
        qint64 pieceBytes = 16 << 20; // how much moves between two looks at `stopping`
        std::function<bool()> stopping;
        std::function<void(qint64)> advanced; // bytes done
        // Shared by the copiers of one operation: cleared at the first refused reflink, so the
        // others do not try again.
        std::atomic<bool> *cloneWorks = nullptr;
    };

    ContentCopier() = default;
    explicit ContentCopier(Options options)
        : m_options(std::move(options))
    {}

    // `in` at offset 0 with `st` its fstat, `out` empty and open for writing. On Failed, `err`
    // holds the errno.
    Result copy(int in, int out, const struct stat &st, int &err);

private:
    Result copySparse(int in, int out, qint64 size, int &err);
    Result copyRange(int in, int out, qint64 offset, qint64 length, int &err);
    Result copyBySending(int in, int out, loff_t inPos, qint64 length, int &err);
    Result copyByReading(int in, int out, qint64 limit, int &err);
    bool stopping() const { return m_options.stopping && m_options.stopping(); }
    void advanced(qint64 bytes) const
    {
        if (m_options.advanced)
            m_options.advanced(bytes);
    }

    Options m_options;
    std::vector<char> m_buffer;
};

} // namespace quenlo
