#include "listmode.h"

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
    } else if (catalogue.levelError) {
        text += "! " + toUtf8(*catalogue.levelError) + '\n';
        code = 3;
    }
    if (const HANDLE out = output()) {
        for (size_t done = 0; done < text.size();) {
            DWORD wrote = 0;
            if (!WriteFile(out, text.data() + done, DWORD(text.size() - done), &wrote, nullptr) || wrote == 0)
                return 1;
            done += wrote;
        }
    }
    return code;
}

} // namespace quenlo::launcher
