/*
 * Gathers what a program's own files tell about it: size, version texts, icon and readme. Both
 * functions that take a Program pass its path through locateOnDisc() first and return an empty
 * result unless the verdict is Ok. The executable is mapped as data and the resource views point
 * into that mapping, so they must be used while the Module is alive. A readme is picked by rank in
 * the executable's folder, kept as a path relative to the root, and located again before its start
 * is read.
 */
#include "programfiles.h"

#include "discfiles.h"
#include "discpath.h"

#include <memory>

namespace quenlo::launcher {
namespace {

// unique_ptr calls this for a non-null handle only, so a failed LoadLibraryExW simply becomes an
// empty Module.
struct ModuleCloser {
    void operator()(HMODULE m) const { FreeLibrary(m); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

// The comparison is exact, so both arguments must be in lower case already. For "setup.exe" and
// ".exe" it compares the 4 characters from position 5.
bool endsWith(const std::wstring &lower, const wchar_t *tail)
{
    const size_t n = wcslen(tail);
    return lower.size() >= n && lower.compare(lower.size() - n, n, tail) == 0;
}

// Mapped as data: no code of it runs and nothing it imports is loaded.
Module resourcesOf(const std::wstring &exe)
{
    // Other kinds of file give an empty Module, which the callers take as no version texts and no
    // icon.
    if (!endsWith(lowerCase(exe), L".exe"))
        return nullptr;
    return Module(LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// Finds the resource inside the callback, so the name need not outlive the enumeration.
BOOL CALLBACK takeFirst(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR found)
{
    *reinterpret_cast<HRSRC *>(found) = FindResourceW(module, name, type);
    // Ends the enumeration after the first name.
    return FALSE;
}

// Returns a view into the mapped module, not a copy, and there is nothing to free. A missing
// resource and one that fails to load both give an empty view.
std::string_view resourceBytes(HMODULE module, HRSRC resource)
{
    if (!resource)
        return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    const void *data = loaded ? LockResource(loaded) : nullptr;
    return data ? std::string_view(static_cast<const char *>(data), SizeofResource(module, resource))
                : std::string_view();
}

std::string_view firstResource(HMODULE module, LPCWSTR type)
{
    HRSRC found = nullptr;
    // The result is not checked, because stopping early in takeFirst() also makes the call return
    // FALSE; `found` tells whether there was one.
    EnumResourceNamesW(module, type, takeFirst, reinterpret_cast<LONG_PTR>(&found));
    return resourceBytes(module, found);
}

// Works in two steps: the group directory lists the images with their sizes, and the id of the
// best fit leads to the image itself.
HICON iconOf(HMODULE module, int size)
{
    const std::string_view group = firstResource(module, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    // The directory: 6 bytes of header, then 14 bytes for each of its images.
    if (group.size() < 6)
        return nullptr;
    // The count is little-endian: bytes 3 and 0 mean 3 images, which need 6 + 14 * 3 = 48 bytes.
    // The lookup below is given no length, so a directory shorter than its count must be turned
    // away here.
    const size_t count = uint8_t(group[4]) | uint8_t(group[5]) << 8;
    if (count == 0 || group.size() < 6 + 14 * count)
        return nullptr;
    auto *directory = reinterpret_cast<BYTE *>(const_cast<char *>(group.data()));
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    if (id <= 0)
        return nullptr;
    const std::string_view image =
        resourceBytes(module, FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3))); // RT_ICON
    if (image.size() < 40)
        return nullptr;
    // The icon does not depend on the mapping, so programIcon() can return it although its Module
    // is freed on the way out.
    return CreateIconFromResourceEx(reinterpret_cast<BYTE *>(const_cast<char *>(image.data())), DWORD(image.size()),
                                    TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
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

// Enough for the first lines; a cut at the end only shortens the last of them.
std::string readStart(const std::wstring &path, DWORD most)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(most, '\0');
    DWORD got = 0;
    // A failed read is treated like an empty file, and the resize below cuts the buffer to what
    // was read.
    if (!ReadFile(file, bytes.data(), most, &got, nullptr))
        got = 0;
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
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

std::wstring readmeOnDisc(const std::wstring &root, const std::wstring &readme)
{
    const Located located = locateOnDisc(root, readme);
    return located.verdict == Located::Ok ? located.path : std::wstring();
}

// Each fact is read independently: one that can't be had keeps its default value and the others
// are still filled in.
ProgramFiles readProgramFiles(const std::wstring &root, const Program &program)
{
    ProgramFiles files;
    const Located located = locateOnDisc(root, program.path);
    if (located.verdict != Located::Ok)
        return files;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    // The high half is widened before the shift, as a 32-bit value can't be shifted by 32. High 1
    // and low 0 make 4294967296 bytes.
    if (GetFileAttributesExW(located.path.c_str(), GetFileExInfoStandard, &attributes))
        files.size = uint64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
    if (const Module module = resourcesOf(located.path)) {
        files.version = readVersionTexts(firstResource(module.get(), MAKEINTRESOURCEW(16))); // RT_VERSION
        // The icon is built just to learn whether it can be, then destroyed at once; the result
        // keeps only the flag.
        if (const HICON icon = iconOf(module.get(), GetSystemMetrics(SM_CXSMICON))) {
            files.icon = true;
            DestroyIcon(icon);
        }
    }
    files.readme = findReadme(root, program.path, located.folder);
    if (!files.readme.empty() && isTextReadme(lowerCase(files.readme)))
        files.readmeLines = firstLines(decodeReadme(readStart(readmeOnDisc(root, files.readme), 8192)));
    return files;
}

HICON programIcon(const std::wstring &root, const Program &program, int size)
{
    const Located located = locateOnDisc(root, program.path);
    if (located.verdict != Located::Ok)
        return nullptr;
    const Module module = resourcesOf(located.path);
    return module ? iconOf(module.get(), size) : nullptr;
}

} // namespace quenlo::launcher
