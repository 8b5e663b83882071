/*
 * Reads Files.txt into a DiscCatalogue, directly or on a background thread. readCatalogue loads
 * the bytes, judges their encoding and parses them; a stage that fails leaves its reason in the
 * result and the later ones are skipped. CatalogueReading starts the thread in its constructor,
 * and the thread fills m_catalogue. There is no lock: m_catalogue may be touched only after the
 * wait in take, which then moves it out.
 */
#include "disccatalogue.h"

#include "catalogue/core/filestxtcore.h"

namespace quenlo::launcher {

std::wstring moduleFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that fits returns a length below the buffer size; one that was cut fills the
        // buffer, and the loop tries again with twice the room.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // XP truncates without an error
    }
    // Without a separator npos + 1 wraps to 0 and the result is empty, as it is when the call
    // above failed and returned 0.
    return path.substr(0, path.find_last_of(L"\\/:") + 1);
}

std::wstring decode1251(std::string_view bytes)
{
    // The conversion call treats a length of 0 as an error, so empty input is answered here.
    if (bytes.empty())
        return {};
    // The first call only measures, the second fills a string of exactly that size.
    const int n = MultiByteToWideChar(1251, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(n), L'\0');
    MultiByteToWideChar(1251, 0, bytes.data(), int(bytes.size()), text.data(), n);
    return text;
}

std::string toUtf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    // For CP_UTF8 the last two arguments have to be null, or the call fails.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

namespace {

DWORD readWhole(const std::wstring &path, std::string &bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = 0;
    LARGE_INTEGER size{};
    // The size is capped before the resize, which also keeps it within the DWORD and int lengths
    // used by the reading and decoding calls.
    if (!GetFileSizeEx(file, &size)) {
        error = GetLastError();
    } else if (size.QuadPart > 512 * 1024 * 1024) {
        error = ERROR_FILE_TOO_LARGE;
    } else {
        bytes.resize(size_t(size.QuadPart));
        size_t done = 0;
        while (done < bytes.size()) {
            DWORD got = 0;
            if (!ReadFile(file, bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr)) {
                error = GetLastError();
                break;
            }
            if (got == 0)
                break; // shorter than it said: read what is there
            done += got;
        }
        // Drops the zero bytes of the resize that no read has filled, after a short read or an
        // error.
        bytes.resize(done);
    }
    CloseHandle(file);
    return error;
}

} // namespace

Encoding encodingOf(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return Encoding::Utf8Bom;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return Encoding::Utf16;
    // "A" followed by NUL counts as UTF-16; a file of one byte cannot match.
    if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
        return Encoding::Utf16; // little-endian, as Notepad writes it
    return Encoding::Cp1251;
}

DiscCatalogue readCatalogue(const std::wstring &folder)
{
    DiscCatalogue catalogue;
    catalogue.folder = folder;
    catalogue.file = folder + L"Files.txt";
    std::string bytes;
    catalogue.openError = readWhole(catalogue.file, bytes);
    if (catalogue.openError)
        return catalogue;
    catalogue.encoding = encodingOf(bytes);
    if (catalogue.encoding != Encoding::Cp1251)
        return catalogue;
    const auto error = filestxt::core::parse(bytes, [&](int depth, std::string_view text) {
        catalogue.entries.push_back({depth, decode1251(text)});
    });
    if (error) {
        catalogue.levelError = decode1251(error->message());
        catalogue.levelItem = decode1251(error->text);
    }
    return catalogue;
}

CatalogueReading::CatalogueReading(std::wstring folder)
    : m_folder(std::move(folder))
{
    // Comes last because the thread uses m_folder and m_catalogue through `this`. If no thread
    // starts, m_thread stays null and take does the reading.
    m_thread = CreateThread(nullptr, 0, read, this, 0, nullptr);
}

CatalogueReading::~CatalogueReading()
{
    if (m_thread) {
        // The thread writes into this object, so it must end before the members are destroyed.
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
}

DWORD WINAPI CatalogueReading::read(void *self)
{
    auto *reading = static_cast<CatalogueReading *>(self);
    reading->m_catalogue = readCatalogue(reading->m_folder);
    return 0;
}

DiscCatalogue CatalogueReading::take()
{
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        // Keeps the destructor from waiting on a closed handle and closing it again.
        m_thread = nullptr;
    } else {
        m_catalogue = readCatalogue(m_folder); // no thread to be had: read here
    }
    return std::move(m_catalogue);
}

} // namespace quenlo::launcher
