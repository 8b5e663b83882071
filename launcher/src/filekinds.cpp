/*
 * Sorts a path into a FileKind by its extension alone, without looking at the disc. Extensions are
 * compared in lower case with their dot, so new list items must be written that way. A path with
 * no extension or an unlisted one is a Document.
 */
#include "filekinds.h"

#include <initializer_list>

namespace quenlo::launcher {
namespace {

std::wstring extensionOf(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    // A dot before the last separator belongs to a folder: "v1.2\readme" has no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    std::wstring ext = path.substr(dot);
    // Folds A to Z only, whatever the locale; the listed extensions are all ASCII.
    for (wchar_t &c : ext)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return ext;
}

bool oneOf(const std::wstring &ext, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *item : list)
        if (ext == item)
            return true;
    return false;
}

} // namespace

FileKind kindOf(const std::wstring &path)
{
    const std::wstring ext = extensionOf(path);
    if (oneOf(ext, {L".exe", L".com"}))
        return FileKind::Program;
    if (oneOf(ext, {L".lnk", L".pif", L".url", L".scf", L".website", L".appref-ms", L".library-ms", L".search-ms",
                    L".settingcontent-ms"}))
        return FileKind::Shortcut;
    if (oneOf(ext, {L".bat", L".cmd", L".vbs", L".js", L".wsf", L".ps1", L".scr", L".msi"}))
        return FileKind::Script;
    return FileKind::Document;
}

bool readableShortcut(const std::wstring &path)
{
    return extensionOf(path) == L".lnk";
}

} // namespace quenlo::launcher
