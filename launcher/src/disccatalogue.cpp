/*
 * Reads Files.txt from the launcher's folder into a DiscCatalogue, with its texts turned into
 * UTF-16. The bytes are read whole, their encoding is determined once, and the parser then hands
 * over one entry at a time to be converted. CatalogueReading runs this on its own thread, which
 * writes m_catalogue without a lock, so the owner gets the result only through take(), after the
 * thread has ended.
 */
#include "disccatalogue.h"

#include "catalogue/core/filestxtcore.h"

#include <cstdint>

namespace quenlo::launcher {

std::wstring moduleFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A result equal to the buffer size means the path was cut. On failure n is 0, the path
        // becomes empty, and npos + 1 below wraps to 0, so the folder is empty too.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // XP truncates without an error
    }
    return path.substr(0, path.find_last_of(L"\\/:") + 1);
}

namespace {

std::wstring decode(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // The first call only measures. With flags 0, bytes the code page does not allow do not make
    // the conversion fail.
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), text.data(), n);
    return text;
}

} // namespace

std::wstring decode1251(std::string_view bytes)
{
    return decode(1251, bytes);
}

std::wstring decodeUtf8(std::string_view bytes)
{
    return decode(CP_UTF8, bytes);
}

std::string toUtf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

namespace {

// Returns 0 or the Windows error code. The size is checked before the buffer grows, which also
// keeps the DWORD cast below from cutting it.
DWORD readWhole(const std::wstring &path, std::string &bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = 0;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        error = GetLastError();
    } else if (uint64_t(size.QuadPart) > filestxt::core::kLargestFile) {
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
        // Drops the zero bytes that resize() put after the last byte read.
        bytes.resize(done);
    }
    CloseHandle(file);
    return error;
}

} // namespace

void readCatalogueBytes(std::string_view bytes, DiscCatalogue &catalogue)
{
    const filestxt::core::DecodedText decoded = filestxt::core::decodeText(bytes);
    catalogue.encoding = decoded.encoding();
    catalogue.decodedWhole = decoded.valid();
    const auto text = decoded.isUtf8() ? decodeUtf8 : decode1251;
    // Entries are stored as they are parsed, so those before a level error stay in the catalogue.
    const auto error = filestxt::core::parse(decoded.text(), [&](int depth, std::string_view entry) {
        catalogue.entries.push_back({depth, text(entry)});
    });
    if (error) {
        catalogue.levelError = text(error->message());
        catalogue.levelItem = text(error->text);
    }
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
    readCatalogueBytes(bytes, catalogue);
    return catalogue;
}

CatalogueReading::CatalogueReading(std::wstring folder)
    : m_folder(std::move(folder))
{
    // Started last, when the members the thread uses are initialised. A null handle makes take()
    // read instead.
    m_thread = CreateThread(nullptr, 0, read, this, 0, nullptr);
}

CatalogueReading::~CatalogueReading()
{
    // The thread uses this object, so it must end before the members go.
    if (m_thread) {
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
        // Keeps the destructor from closing the handle again. Another take() would read the file
        // anew.
        m_thread = nullptr;
    } else {
        m_catalogue = readCatalogue(m_folder); // no thread to be had: read here
    }
    return std::move(m_catalogue);
}

} // namespace quenlo::launcher
