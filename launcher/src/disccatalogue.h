#pragma once

// Files.txt as the launcher reads it from its own folder (Win32).

#include "programs.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quenlo::launcher {

// Files.txt is Windows-1251; a file saved by an editor as Unicode would show garbled names.
enum class Encoding { Cp1251, Utf8Bom, Utf16 };

struct DiscCatalogue {
    std::wstring folder;                    // the launcher's folder, ending with "\"
    std::wstring file;                      // folder + "Files.txt"
    DWORD openError = 0;                    // why Files.txt could not be read; 0 when it was
    Encoding encoding = Encoding::Cp1251;   // anything else: not read, no entries
    std::vector<Entry> entries;             // as read, before any level error
    std::optional<std::wstring> levelError; // "Invalid level (%d) for item "%s""
    std::optional<std::wstring> levelItem;  // that line's text

    bool found() const { return openError == 0; }
};

// The folder of this executable, ending with "\" (never the current directory).
std::wstring moduleFolder();
DiscCatalogue readCatalogue(const std::wstring &folder);
// A byte-order mark of UTF-8 or UTF-16, or little-endian UTF-16 text whose first character is
// ASCII. A file that begins with NUL is an empty catalogue, as the wizard reads it.
Encoding encodingOf(std::string_view bytes);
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
std::string toUtf8(const std::wstring &text);

} // namespace quenlo::launcher
