#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

namespace burn {
struct burn_source;
}

namespace quenlo::disc {

// The checksum of the image and of what is read back: XXH3, 128 bits. It only has to catch bytes
// that changed on the way, not a forger, and at many GB/s it costs a burn nothing; SHA-256 (Qt's,
// 0.15 GB/s here) took longer than writing the image to a file.
class Checksum {
public:
    Checksum();
    ~Checksum();
    Checksum(const Checksum &) = delete;
    Checksum &operator=(const Checksum &) = delete;
    void add(const void *data, qsizetype size);
    QByteArray result() const; // 16 bytes
    static QByteArray of(const QByteArray &bytes);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The checksum of the bytes a source handed out; filled by libburn's reading thread.
class StreamChecksum {
public:
    StreamChecksum();
    ~StreamChecksum();
    void add(const unsigned char *data, int size);
    qint64 bytes() const;
    QByteArray result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A source that passes `inner` through unchanged and feeds every byte to `checksum`. Takes over
// the caller's reference to `inner`; the result is freed with burn_source_free.
burn::burn_source *checksummingSource(burn::burn_source *inner, std::shared_ptr<StreamChecksum> checksum);

} // namespace quenlo::disc
