#include "listmode.h"

#include "discpath.h"
#include "programfiles.h"
#include "texts.h"

#include <algorithm>

namespace quenlo::launcher {
namespace {

// Null when there is neither an inherited handle nor a parent console; write() then drops the text
// and returns 0.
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

// WriteFile may take fewer bytes than it is offered, so the loop goes on from `done`. A call that
// succeeds with 0 bytes counts as a failure, or the loop would never end.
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

// The reason a catalogue was not read whole, as the last line, and the exit code for it.
int closing(const DiscCatalogue &catalogue, std::string &text)
{
    if (!catalogue.found()) {
        text += "! " + toUtf8(L"Files.txt: ") + std::to_string(catalogue.openError) + '\n';
        return 2;
    }
    if (catalogue.encoding != Encoding::Cp1251)
        text += std::string("! encoding ") + filestxt::core::encodingName(catalogue.encoding)
                + (catalogue.decodedWhole ? "\n" : ", not valid\n");
    if (catalogue.levelError) {
        text += "! " + toUtf8(*catalogue.levelError) + '\n';
        return 3;
    }
    return catalogue.decodedWhole ? 0 : 4;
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
    const int code = closing(catalogue, text);
    return write(text) ? 1 : code;
}

int detailsOfCatalogue(const DiscCatalogue &catalogue)
{
    std::string text;
    for (const Program &program : programsOf(catalogue.entries)) {
        const ProgramFiles files = readProgramFiles(catalogue.folder, program);
        std::wstring block = detailsText(program, files);
        // Removes each CR, so a CRLF from the details text leaves as a lone LF.
        block.erase(std::remove(block.begin(), block.end(), L'\r'), block.end());
        text += toUtf8(block + L'\n' + texts::kIconFound + (files.icon ? texts::kYes : texts::kNo) + L"\n\n");
    }
    const int code = closing(catalogue, text);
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
