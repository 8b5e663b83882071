// A path entry from a Files.txt anyone may have written, as UTF-16: what the disc's rule accepts
// must be a plain relative path of names it accepts one by one, short enough for Joliet.
#include "discnames/discnames.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace quenlo::discnames;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::u16string entry(size / 2, u'\0');
    if (!entry.empty())
        std::memcpy(entry.data(), data, entry.size() * 2);
    const EntryCheck checked = checkEntry(entry);
    check((checked.fault == EntryFault::None) == !checked.components.empty());
    size_t length = 0;
    for (const std::u16string &name : checked.components) {
        check(nameFault(name) == NameFault::None);
        check(name.find_first_of(u"\\/:") == std::u16string::npos);
        check(sameName(name, upperCase(name)));
        length += name.size() + 1;
    }
    check(length <= MaxPathLength + 1);
    if (checked.fault == EntryFault::BadName)
        check(checked.nameFault != NameFault::None && entry.find(checked.badName) != std::u16string::npos);
    return 0;
}
