/*
 * Computes XXH3 checksums and slips one into the stream libburn reads while burning.
 * checksummingSource wraps the image's source: size, read and cancel calls go on to the inner
 * source, and the bytes a read returns are added to a StreamChecksum. That object is filled on
 * libburn's thread and queried from the writer's, so it locks around each access.
 */
#include "checksumsource.h"
#include "libburnapi.h"

// Compiled in: the hash is the only part of libxxhash we use, and a library less to load.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <mutex>

using namespace burn;

namespace quenlo::disc {

// The handle is created by the member initializer, before the constructor body resets it for the
// 128-bit variant.
struct Checksum::State {
    XXH3_state_t *xxh = XXH3_createState();
    State() { XXH3_128bits_reset(xxh); }
    ~State() { XXH3_freeState(xxh); }
};

Checksum::Checksum()
    : m_state(std::make_unique<State>())
{}
Checksum::~Checksum() = default;

void Checksum::add(const void *data, qsizetype size)
{
    XXH3_128bits_update(m_state->xxh, data, size_t(size));
}

QByteArray Checksum::result() const
{
    // The canonical form has a fixed byte order, so the 16 bytes do not depend on the machine.
    // Taking the digest leaves the state as it was, and more data may be added afterwards.
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state->xxh));
    return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
}

QByteArray Checksum::of(const QByteArray &bytes)
{
    Checksum checksum;
    checksum.add(bytes.constData(), bytes.size());
    return checksum.result();
}

// One lock covers both fields, so the count and the hash stay in step.
struct StreamChecksum::State {
    mutable std::mutex lock;
    Checksum hash;
    qint64 bytes = 0;
};

StreamChecksum::StreamChecksum()
    : m_state(std::make_unique<State>())
{}
StreamChecksum::~StreamChecksum() = default;

void StreamChecksum::add(const unsigned char *data, int size)
{
    std::lock_guard guard(m_state->lock);
    m_state->hash.add(data, size);
    m_state->bytes += size;
}

qint64 StreamChecksum::bytes() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->bytes;
}

QByteArray StreamChecksum::result() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->hash.result();
}

namespace {

struct Passing {
    burn_source *inner;
    std::shared_ptr<StreamChecksum> checksum;
};

Passing &passing(burn_source *source)
{
    return *static_cast<Passing *>(source->data);
}

int readThrough(burn_source *source, unsigned char *buffer, int size)
{
    burn_source *inner = passing(source).inner;
    // A source offers either `read` or, with that one null, `read_xt`.
    const int got = inner->read ? inner->read(inner, buffer, size) : inner->read_xt(inner, buffer, size);
    // End of data (0) and errors (negative) are handed on unchanged and not counted.
    if (got > 0)
        passing(source).checksum->add(buffer, got);
    return got;
}

off_t sizeOf(burn_source *source)
{
    burn_source *inner = passing(source).inner;
    return inner->get_size(inner);
}

int setSize(burn_source *source, off_t size)
{
    burn_source *inner = passing(source).inner;
    return inner->set_size(inner, size);
}

int cancelInner(burn_source *source)
{
    burn_source *inner = passing(source).inner;
    // `cancel` exists from version 1 on and goes with read_xt; for other sources there is nothing
    // to stop, and 1 reports success.
    if (!inner->read && inner->version >= 1 && inner->cancel)
        return inner->cancel(inner);
    return 1;
}

// Drops the reference to the inner source taken over at creation. The outer struct itself is freed
// by libburn.
void freeData(burn_source *source)
{
    Passing *data = &passing(source);
    libburn().source_free(data->inner);
    delete data;
}

} // namespace

burn_source *checksummingSource(burn_source *inner, std::shared_ptr<StreamChecksum> checksum)
{
    // Allocated with calloc because libburn releases the struct with free().
    auto *source = static_cast<burn_source *>(calloc(1, sizeof(burn_source)));
    source->refcount = 1;
    // Must stay null: together with version 1 it tells libburn to use read_xt and cancel.
    source->read = nullptr;
    source->read_sub = nullptr;
    source->get_size = sizeOf;
    source->set_size = setSize;
    source->free_data = freeData;
    source->next = nullptr;
    source->data = new Passing{inner, std::move(checksum)};
    source->version = 1;
    source->read_xt = readThrough;
    source->cancel = cancelInner;
    return source;
}

} // namespace quenlo::disc
