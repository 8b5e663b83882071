#include "listmode.h"

#include "discpath.h"

namespace quenlo::launcher {
namespace {

HANDLE output()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE)
        return out;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return nullptr;
    out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return out == INVALID_HANDLE_VALUE ? nullptr : out;
}

int write(const std::string &text)
{
    if (const HANDLE out = output()) {
        for (size_t done = 0; done < text.size();) {
            DWORD wrote = 0;
            if (!WriteFile(out, text.data() + done, DWORD(text.size() - done), &wrote, nullptr) || wrote == 0)
                return 1;
            done += wrote;
        }
    }
    return 0;
}

} // namespace

int listCatalogue(const DiscCatalogue &catalogue)
{
    std::string text;
    for (const Entry &entry : catalogue.entries) {
        text.append(size_t(entry.depth), '\t');
        text += toUtf8(entry.text);
        text += '\n';
    }
    int code = 0;
    if (!catalogue.found()) {
        text += "! " + toUtf8(L"Files.txt: ") + std::to_string(catalogue.openError) + '\n';
        code = 2;
    } else if (catalogue.encoding != Encoding::Cp1251) {
        text += catalogue.encoding == Encoding::Utf8Bom ? "! encoding UTF-8\n" : "! encoding UTF-16\n";
        code = 4;
    } else if (catalogue.levelError) {
        text += "! " + toUtf8(*catalogue.levelError) + '\n';
        code = 3;
    }
    return write(text) ? 1 : code;
}

int listEntries(const DiscCatalogue &catalogue)
{
    std::string text;
    for (const Program &program : programsOf(catalogue.entries)) {
        if (const auto components = discComponents(program.path)) {
            std::wstring joined;
            for (const std::wstring &c : *components)
                joined += (joined.empty() ? L"" : L"\\") + c;
            text += "+ " + toUtf8(joined) + '\n';
        } else {
            text += "- " + toUtf8(program.path) + '\n';
        }
    }
    return write(text);
}

} // namespace quenlo::launcher
