#pragma once

// Files.txt as the launcher reads it from its own folder (Win32).

#include "catalogue/core/textencoding.h"
#include "programs.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quenlo::launcher {

using filestxt::core::Encoding;

struct DiscCatalogue {
    std::wstring folder;                    // the launcher's folder, ending with "\"
    std::wstring file;                      // folder + "Files.txt"
    DWORD openError = 0;                    // why Files.txt could not be read; 0 when it was
    Encoding encoding = Encoding::Cp1251;   // as an editor saved it
    bool decodedWhole = true;               // false: bytes the encoding does not allow, shown as U+FFFD
    std::vector<Entry> entries;             // as read, before any level error
    std::optional<std::wstring> levelError; // "Invalid level (%d) for item "%s""
    std::optional<std::wstring> levelItem;  // that line's text

    bool found() const { return openError == 0; }
};

// The folder of this executable, ending with "\" (never the current directory).
std::wstring moduleFolder();
DiscCatalogue readCatalogue(const std::wstring &folder);
// The catalogue of a file's bytes, decoded as the wizard decodes them.
void readCatalogueBytes(std::string_view bytes, DiscCatalogue &catalogue);
// Reads the catalogue on a thread of its own while the window is made.
class CatalogueReading {
public:
    explicit CatalogueReading(std::wstring folder);
    ~CatalogueReading();
    CatalogueReading(const CatalogueReading &) = delete;
    CatalogueReading &operator=(const CatalogueReading &) = delete;
    const std::wstring &folder() const { return m_folder; }
    DiscCatalogue take(); // waits for the reading to end

private:
    static DWORD WINAPI read(void *self);
    const std::wstring m_folder;
    DiscCatalogue m_catalogue;
    HANDLE m_thread = nullptr;
};

// Windows-1251 whatever the system's code page is.
std::wstring decode1251(std::string_view bytes);
std::wstring decodeUtf8(std::string_view bytes);
std::string toUtf8(const std::wstring &text);

} // namespace quenlo::launcher
