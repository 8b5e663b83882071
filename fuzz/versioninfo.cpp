// A version resource from an executable on the disc: reading it never crashes, and every text
// it gives ends within the bytes (no text is longer than the resource).
#include "versioninfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const quenlo::launcher::VersionTexts texts =
        quenlo::launcher::readVersionTexts(std::string_view(reinterpret_cast<const char *>(data), size));
    for (const std::wstring *text : {&texts.description, &texts.company, &texts.version, &texts.copyright})
        if (text->size() > size / 2 + 32)
            std::abort();
    return 0;
}
