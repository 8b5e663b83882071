#include "programfiles.h"

#include "discfiles.h"
#include "discpath.h"
#include "peresources.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quenlo::launcher {
namespace {

// The comparison is exact, so both arguments must be in lower case already. For "setup.exe" and
// ".exe" it compares the 4 characters from position 5.
bool endsWith(const std::wstring &lower, const wchar_t *tail)
{
    const size_t n = wcslen(tail);
    return lower.size() >= n && lower.compare(lower.size() - n, n, tail) == 0;
}

// Only an .exe is read for resources.
bool isProgramFile(const std::wstring &path)
{
    return endsWith(lowerCase(path), L".exe");
}

// A file on the disc read for its parts, never mapped: a cut or unreadable file gives a failed
// read, where a mapped one would fault at the first page that is not there.
class DiscFile : public FileBytes {
public:
    explicit DiscFile(const std::wstring &path)
        : m_handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~DiscFile() override
    {
        if (open())
            CloseHandle(m_handle);
    }
    DiscFile(const DiscFile &) = delete;
    DiscFile &operator=(const DiscFile &) = delete;
    bool open() const { return m_handle != INVALID_HANDLE_VALUE; }

    using FileBytes::read;
    bool read(uint64_t offset, size_t size, char *out) const override
    {
        if (size >= kDirect)
            return readDirect(offset, size, out);
        // The headers and the resource directory are many small reads near each other: they are
        // served from the few pages read for the first of them.
        while (size > 0) {
            const uint64_t page = offset / kPage;
            const std::string *bytes = pageAt(page);
            const size_t into = size_t(offset - page * kPage);
            if (!bytes || into >= bytes->size())
                return false; // a read error or the end of the file
            const size_t n = size < bytes->size() - into ? size : bytes->size() - into;
            memcpy(out, bytes->data() + into, n);
            offset += n, out += n, size -= n;
        }
        return true;
    }

private:
    static constexpr size_t kPage = 4096, kPages = 32, kDirect = 16 * kPage;

    bool readDirect(uint64_t offset, size_t size, char *out) const
    {
        while (size > 0) {
            OVERLAPPED at{};
            at.Offset = DWORD(offset);
            at.OffsetHigh = DWORD(offset >> 32);
            const DWORD ask = DWORD(size < (DWORD(1) << 30) ? size : DWORD(1) << 30);
            DWORD got = 0;
            if (!ReadFile(m_handle, out, ask, &got, &at) || got == 0)
                return false;
            offset += got, out += got, size -= got;
        }
        return true;
    }

    // The page's bytes, shorter at the end of the file; valid until the next call.
    const std::string *pageAt(uint64_t page) const
    {
        for (const auto &[number, bytes] : m_pages)
            if (number == page)
                return &bytes;
        std::string bytes(kPage, '\0');
        OVERLAPPED at{};
        at.Offset = DWORD(page * kPage);
        at.OffsetHigh = DWORD(page * kPage >> 32);
        DWORD got = 0;
        if (!ReadFile(m_handle, bytes.data(), DWORD(kPage), &got, &at)) {
            if (GetLastError() != ERROR_HANDLE_EOF)
                return nullptr;
            got = 0;
        }
        bytes.resize(got);
        if (m_pages.size() == kPages)
            m_pages.erase(m_pages.begin());
        m_pages.emplace_back(page, std::move(bytes));
        return &m_pages.back().second;
    }

    HANDLE m_handle;
    mutable std::vector<std::pair<uint64_t, std::string>> m_pages;
};

// Windows picks the image that suits the size best; the directory it reads and the image it is
// handed have both been checked.
template <class ImageOf>
HICON iconFromGroup(const GroupIcon &group, ImageOf &&imageOf, int size)
{
    auto *directory = reinterpret_cast<BYTE *>(const_cast<char *>(group.directory.data()));
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    if (id <= 0 || id > 0xFFFF)
        return nullptr;
    const std::optional<std::string> image = imageOf(uint16_t(id));
    if (!image || !iconImageComplete(*image))
        return nullptr;
    return CreateIconFromResourceEx(reinterpret_cast<BYTE *>(const_cast<char *>(image->data())), DWORD(image->size()),
                                    TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}

HICON iconOf(const PeResources &resources, int size)
{
    const auto bytes = resources.first(kGroupIconType, kLargestGroupIcon);
    const auto group = bytes ? groupIconOf(*bytes) : std::nullopt;
    if (!group)
        return nullptr;
    return iconFromGroup(
        *group, [&](uint16_t id) { return resources.byId(kIconType, id, kLargestIconImage); }, size);
}

// Takes the text as Windows-1251 unless it starts with a UTF-8 byte order mark, which is cut off
// so that it does not become part of the first line.
std::wstring decodeReadme(std::string_view bytes)
{
    UINT codePage = 1251;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        codePage = CP_UTF8;
        bytes.remove_prefix(3);
    }
    // Tested after the mark is removed, so a file that holds nothing else also ends here; the
    // conversion rejects a length of 0.
    if (bytes.empty())
        return {};
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), text.data(), n);
    return text;
}

// The best readme in the executable's folder, as a path relative to the disc's root.
std::wstring findReadme(const std::wstring &root, const std::wstring &entry, const std::wstring &folder)
{
    const auto components = discComponents(entry);
    if (!components || folder.empty())
        return {};
    WIN32_FIND_DATAW found;
    // `folder` has to end with a backslash, as the pattern is appended directly.
    const HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    std::wstring best;
    size_t bestRank = SIZE_MAX;
    do {
        // Subfolders are not searched, and links are passed over because they may lead elsewhere.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // A lower rank is better. With equal ranks the file listed first stays, so the order of
        // the folder listing decides.
        if (const auto rank = readmeRank(lowerCase(found.cFileName)); rank && *rank < bestRank) {
            bestRank = *rank;
            best = found.cFileName;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    if (best.empty())
        return {};
    std::wstring readme;
    // Swaps the executable's name for the readme's: "Games\Chess\setup.exe" and "readme.txt" give
    // "Games\Chess\readme.txt". For a program in the root the name stands alone.
    for (size_t i = 0; i + 1 < components->size(); ++i)
        readme += (*components)[i] + L'\\';
    readme += best;
    return readmeOnDisc(root, readme).empty() ? std::wstring() : readme;
}

} // namespace

std::wstring lowerCase(const std::wstring &text)
{
    // The mapping functions reject a length of 0.
    if (text.empty())
        return text;
    using MapFn = int(WINAPI *)(LPCWSTR, DWORD, LPCWSTR, int, LPWSTR, int, void *, void *, LPARAM);
    // Vista and later; XP's LCMapStringW gives the same mapping for the invariant locale.
    static const auto mapEx = reinterpret_cast<MapFn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LCMapStringEx")));
    // Lower case takes as many UTF-16 units as the input here, so a buffer of the same size is
    // enough. If the mapping fails, the text comes back unchanged.
    std::wstring out(text.size(), L'\0');
    const int n = mapEx ? mapEx(L"", LCMAP_LOWERCASE, text.data(), int(text.size()), out.data(), int(out.size()),
                                nullptr, nullptr, 0)
                        : LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, text.data(), int(text.size()), out.data(),
                                       int(out.size()));
    if (n <= 0)
        return text;
    out.resize(size_t(n));
    return out;
}

std::string readFileStart(const std::wstring &path, DWORD most)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(most, '\0');
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), most, &got, nullptr))
        got = 0;
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

std::wstring readmeOnDisc(const std::wstring &root, const std::wstring &readme)
{
    const Located located = locateOnDisc(root, readme);
    return located.verdict == Located::Ok ? located.path : std::wstring();
}

ProgramFiles readProgramFiles(const std::wstring &root, const Program &program)
{
    ProgramFiles files;
    const Located located = locateOnDisc(root, program.path);
    if (located.verdict != Located::Ok)
        return files;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (GetFileAttributesExW(located.path.c_str(), GetFileExInfoStandard, &attributes))
        files.size = uint64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
    const DiscFile file(located.path);
    if (file.open() && isProgramFile(located.path)) {
        if (const auto resources = PeResources::of(file)) {
            if (const auto version = resources->first(kVersionType, kLargestVersion))
                files.version = readVersionTexts(*version);
            if (const HICON icon = iconOf(*resources, GetSystemMetrics(SM_CXSMICON))) {
                files.icon = true;
                DestroyIcon(icon);
            }
        }
    }
    files.readme = findReadme(root, program.path, located.folder);
    if (!files.readme.empty() && isTextReadme(lowerCase(files.readme)))
        files.readmeLines = firstLines(decodeReadme(readFileStart(readmeOnDisc(root, files.readme), 8192)));
    return files;
}

HICON programIcon(const std::wstring &root, const Program &program, int size)
{
    const Located located = locateOnDisc(root, program.path);
    if (located.verdict != Located::Ok || !isProgramFile(located.path))
        return nullptr;
    const DiscFile file(located.path);
    const auto resources = file.open() ? PeResources::of(file) : std::nullopt;
    return resources ? iconOf(*resources, size) : nullptr;
}

HICON iconFile(const std::wstring &path, int size)
{
    const std::string bytes = readFileStart(path, DWORD(kLargestIconFile + 1));
    if (bytes.size() > kLargestIconFile)
        return nullptr;
    const auto icon = iconFileOf(bytes);
    if (!icon)
        return nullptr;
    return iconFromGroup(
        icon->group,
        [&](uint16_t id) {
            return id >= 1 && id <= icon->images.size() ? std::optional<std::string>(icon->images[id - 1u])
                                                        : std::nullopt;
        },
        size);
}

} // namespace quenlo::launcher
