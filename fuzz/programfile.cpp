// A file on the disc as the launcher reads it for a program's details and icon: an executable's
// resource directory, its version resource, group icon and icon images, and the same bytes as
// an icon file and a shortcut. Nothing read reaches past the file or past the sizes asked.
#include "peresources.h"
#include "shortcutfile.h"
#include "versioninfo.h"

#include <cstdint>
#include <cstdlib>

using namespace quenlo::launcher;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const BytesInMemory file(bytes);
    if (const auto resources = PeResources::of(file)) {
        if (const auto version = resources->first(kVersionType, kLargestVersion)) {
            check(version->size() <= size);
            readVersionTexts(*version);
        }
        const auto group = resources->first(kGroupIconType, kLargestGroupIcon);
        if (const auto icon = group ? groupIconOf(*group) : std::nullopt) {
            check(icon->directory.size() == 6 + 14 * icon->ids.size());
            for (const std::uint16_t id : icon->ids)
                if (const auto image = resources->byId(kIconType, id, kLargestIconImage)) {
                    check(image->size() <= size);
                    iconImageComplete(*image);
                }
        }
    }
    if (const auto icon = iconFileOf(bytes)) {
        check(icon->images.size() == icon->group.ids.size());
        for (const std::string_view image : icon->images) {
            check(image.data() >= bytes.data() && image.data() + image.size() <= bytes.data() + size);
            iconImageComplete(image);
        }
    }
    shortcutComplete(bytes);
    return 0;
}
