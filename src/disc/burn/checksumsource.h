#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

namespace burn {
struct burn_source;
}

namespace quenlo::disc {

// The checksum of the bytes a source handed out; filled by libburn's reading thread.
class StreamChecksum {
public:
    StreamChecksum();
    ~StreamChecksum();
    void add(const unsigned char *data, int size);
    qint64 bytes() const;
    QByteArray result() const; // SHA-256

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A source that passes `inner` through unchanged and feeds every byte to `checksum`. Takes over
// the caller's reference to `inner`; the result is freed with burn_source_free.
burn::burn_source *checksummingSource(burn::burn_source *inner, std::shared_ptr<StreamChecksum> checksum);

} // namespace quenlo::disc
