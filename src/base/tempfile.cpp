/*
 * Builds and recognises temporary names and holds the platform-neutral part of a TempFile's life.
 * create() splits the target into folder part and base name, and makeFresh() tries random names
 * until the platform opens one. The object then owns that file until land() or discard().
 * nameFor() and splitTemporary() use the same constants, so a change to the scheme reaches both.
 */
#include "tempfile.h"

#include "tempfile_platform.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace quenlo::tempfile {
namespace {

constexpr std::string_view kMark = ".quenlo-";
constexpr std::string_view kEnd = ".tmp";
constexpr size_t kRandomDigits = 16;

bool isLowerHex(std::string_view text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The random part and its end, checked; what comes before it is returned.
bool splitTemporary(std::string_view name, std::string_view &before)
{
    // 8 + 16 + 4 = 28 bytes, counted from the end, so a name that itself contains the mark is
    // still split at the last one.
    constexpr size_t tail = kMark.size() + kRandomDigits + kEnd.size();
    if (name.size() < tail || !name.ends_with(kEnd))
        return false;
    const std::string_view mark = name.substr(name.size() - tail, kMark.size());
    const std::string_view digits = name.substr(name.size() - kEnd.size() - kRandomDigits, kRandomDigits);
    if (mark != kMark || !isLowerHex(digits))
        return false;
    before = name.substr(0, name.size() - tail);
    return true;
}

} // namespace

quint64 randomPart()
{
    // One generator per thread needs no lock; two 32-bit draws fill its 64-bit seed.
    static thread_local std::mt19937_64 generator{(quint64(std::random_device{}()) << 32) ^ std::random_device{}()};
    return generator();
}

std::string nameFor(std::string_view name, quint64 random)
{
    // A long name leaves no room for the scheme's 29 bytes: its start stands for it, cut
    // between two characters.
    constexpr size_t kLongestName = 255;
    // 255 - 1 - 8 - 16 - 4 = 226 bytes. If a two-byte character sits at bytes 225 and 226, the cut
    // steps back to 225 and drops it whole.
    constexpr size_t room = kLongestName - 1 - kMark.size() - kRandomDigits - kEnd.size();
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut);
    }
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    std::string result;
    result.reserve(name.size() + 32);
    result += '.';
    result += name;
    result += kMark;
    result += digits;
    result += kEnd;
    return result;
}

bool isTemporary(std::string_view name)
{
    std::string_view before;
    if (!splitTemporary(name, before))
        return false;
    // ".<name>" with a name, or nothing at all (the earlier copier's ".quenlo-…").
    return before.empty() || (before.size() >= 2 && before[0] == '.');
}

bool isTemporaryOf(std::string_view name, std::string_view of)
{
    std::string_view before;
    // For "a.txt", `before` must be ".a.txt", 6 bytes against 5 + 1. The size test also keeps
    // substr(1) within range.
    return !of.empty() && splitTemporary(name, before) && before.size() == of.size() + 1 && before.substr(1) == of;
}

TempFile::TempFile(TempFile &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_target(std::move(other.m_target))
    , m_name(std::move(other.m_name))
{}

TempFile &TempFile::operator=(TempFile &&other) noexcept
{
    if (this != &other) {
        // The temporary held so far goes first, or its descriptor would leak; without the self
        // test this would delete the very file being assigned.
        discard();
        m_folder = std::exchange(other.m_folder, -1);
        m_fd = std::exchange(other.m_fd, -1);
        m_target = std::move(other.m_target);
        m_name = std::move(other.m_name);
    }
    return *this;
}

TempFile::~TempFile()
{
    discard();
}

int makeFresh(const std::string &prefix, std::string_view name, const std::function<int(const std::string &)> &open,
              std::string &made, int &fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = prefix + nameFor(name, randomPart());
        const int opened = open(temp);
        // Only a taken name is worth another draw; other errors end the search at once, with
        // `made` and `fd` untouched.
        if (opened == -EEXIST)
            continue;
        if (opened < 0)
            return -opened;
        made = std::move(temp);
        fd = opened;
        return 0;
    }
    return EEXIST;
}

int TempFile::create(int folder, std::string_view name, mode_t mode)
{
    discard();
    const size_t cut = name.find_last_of(platform::pathSeparators());
    // For "a/b.txt" the prefix is "a/" and the base "b.txt", so the temporary lies in the target's
    // own folder.
    const std::string prefix(cut == std::string_view::npos ? std::string_view() : name.substr(0, cut + 1));
    const std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
    const auto open = [&](const std::string &temp) { return platform::openExclusive(folder, temp, mode); };
    if (const int err = makeFresh(prefix, base, open, m_name, m_fd))
        return err;
    // Borrowed, not duplicated: the caller keeps the folder open until land() or discard() has
    // used it.
    m_folder = folder;
    m_target = std::string(name);
    return 0;
}

} // namespace quenlo::tempfile
