#pragma once

// An owned file descriptor (on Windows a handle): closed when it goes out of scope, moved but
// never copied.
namespace quenlo {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {}
    Fd(Fd &&other) noexcept
        : m_fd(other.release())
    {}
    Fd &operator=(Fd &&other) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    // 0 or errno: a write that only fails at close is still a failed write.
    int close();

private:
    int m_fd = -1;
};

} // namespace quenlo
