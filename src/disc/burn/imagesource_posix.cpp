/*
 * Feeds a disc image to libburn through its table of C callbacks. A producer thread reads the
 * image in 1 MiB pieces into a bounded queue, and read() copies from those pieces into libburn's
 * buffers, handing emptied ones back for reuse. One mutex and one condition variable serve both
 * sides. The Feed is shared by the burn_source and the `problems` callback, so either may go
 * first; asking for the problems ends the reading for good.
 */
#include "imagesource.h"

#include "burnlibrary.h"
#include "disc/discimage.h"

#include <libburn/libburn.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using namespace burn;

namespace quenlo::disc {
namespace {

constexpr size_t kPieceBytes = 1 << 20;
constexpr size_t kPiecesAhead = 8;

class Feed {
public:
    explicit Feed(const DiscImage &image)
        : m_image(image)
        , m_reader(image.openStream())
    {}

    ~Feed() { stop(); }
    Feed(const Feed &) = delete;
    Feed &operator=(const Feed &) = delete;

    // Exactly `size` bytes, fewer only at the end of the image.
    int read(unsigned char *buffer, int size)
    {
        if (!m_thread.joinable() && !m_stopping)
            m_thread = std::thread([this] { produce(); });
        int done = 0;
        while (done < size) {
            if (m_offset == m_current.size()) {
                std::unique_lock lock(m_lock);
                if (!m_current.empty())
                    m_spare.push_back(std::move(m_current));
                m_current.clear();
                m_offset = 0;
                // The notify precedes the pop, yet the producer cannot miss the room: with pieces
                // ready, wait() returns without releasing the lock, so the producer's check runs
                // after the pop.
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return !m_ready.empty() || m_produced || m_stopping; });
                if (m_ready.empty())
                    break;
                m_current = std::move(m_ready.front());
                m_ready.pop_front();
            }
            // With 65536 bytes asked for and 32768 left in the piece, this copies 32768, and the
            // next turn takes the other 32768 from a new piece.
            const size_t n = std::min(size_t(size - done), m_current.size() - m_offset);
            std::memcpy(buffer + done, m_current.data() + m_offset, n);
            m_offset += n;
            done += int(n);
        }
        return done;
    }

    void stop()
    {
        {
            // Set under the lock, so a thread between its check and its sleep cannot miss it.
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    QStringList problems()
    {
        // The thread must be joined first, as it uses m_reader without the lock.
        stop();
        return m_image.problems(m_reader->changed());
    }

    off_t size() const { return off_t(m_image.size()); }

private:
    void produce()
    {
        for (;;) {
            std::vector<unsigned char> piece;
            {
                std::unique_lock lock(m_lock);
                m_changed.wait(lock, [this] { return m_ready.size() < kPiecesAhead || m_stopping; });
                if (m_stopping)
                    return;
                if (!m_spare.empty()) {
                    piece = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            piece.resize(kPieceBytes);
            // Reading runs outside the lock, so a slow disk does not hold up libburn's copying
            // from pieces already queued. An empty piece marks the end of the image.
            piece.resize(size_t(m_reader->read(piece.data(), piece.size())));
            std::lock_guard guard(m_lock);
            if (piece.empty()) {
                m_produced = true;
                m_changed.notify_all();
                return;
            }
            m_ready.push_back(std::move(piece));
            m_changed.notify_all();
        }
    }

    DiscImage m_image;
    std::unique_ptr<iso::ImageReader> m_reader;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::vector<unsigned char>> m_ready;
    std::vector<std::vector<unsigned char>> m_spare;
    bool m_produced = false;
    bool m_stopping = false;
    std::vector<unsigned char> m_current; // libburn's thread only
    size_t m_offset = 0;
};

std::shared_ptr<Feed> &feedOf(burn_source *source)
{
    return *static_cast<std::shared_ptr<Feed> *>(source->data);
}

int readFeed(burn_source *source, unsigned char *buffer, int size)
{
    return feedOf(source)->read(buffer, size);
}

off_t sizeOf(burn_source *source)
{
    return feedOf(source)->size();
}

int setSize(burn_source *source, off_t size)
{
    (void)source;
    (void)size;
    return 0; // the image's size is what the layout made it
}

int cancelFeed(burn_source *source)
{
    feedOf(source)->stop();
    return 1;
}

void freeFeed(burn_source *source)
{
    // Drops only libburn's share; the Feed lives on while the `problems` callback holds its own.
    delete &feedOf(source);
}

} // namespace

ImageFeed imageFeed(const DiscImage &image)
{
    auto feed = std::make_shared<Feed>(image);
    // calloc leaves the callbacks not set below null, and libburn releases the struct itself with
    // free(), so `new` would not match.
    auto *source = static_cast<burn_source *>(calloc(1, sizeof(burn_source)));
    if (!source)
        throw std::bad_alloc();
    source->refcount = 1;
    source->get_size = sizeOf;
    source->set_size = setSize;
    source->free_data = freeFeed;
    source->data = new std::shared_ptr<Feed>(feed);
    source->version = 1;
    source->read_xt = readFeed;
    source->cancel = cancelFeed;
    return {source, [feed] { return feed->problems(); }};
}

} // namespace quenlo::disc
