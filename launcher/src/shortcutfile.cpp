/*
 * Walks a shortcut's bytes from front to back and answers whether the lengths and offsets it reads
 * stay inside the data. shortcutComplete() keeps one position, at, and moves it past the header,
 * item list, link info, strings and extra blocks, in the order they stand in the file; the
 * header's flags decide which of the optional parts are expected. The helpers check a nested block
 * against the block that holds it. u16() and u32() check no bounds, so their callers test the size
 * first.
 */
#include "shortcutfile.h"

#include <cstdint>

namespace quenlo::launcher {
namespace {

// The casts to uint8_t keep a byte of 0x80 or more from being sign-extended: bytes 34 92 give
// 0x9234. The caller makes sure that at + 2 lies within b.
std::uint32_t u16(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

std::uint32_t u32(std::string_view b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

constexpr std::string_view kShellLinkClass("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

enum Flags : std::uint32_t {
    HasIdList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};

// A NUL-terminated string at `at` that ends within `block`: one byte per character, or two.
bool terminatedString(std::string_view block, std::size_t at, bool wide)
{
    const std::size_t unit = wide ? 2 : 1;
    for (std::size_t p = at; p + unit <= block.size(); p += unit)
        if (block[p] == 0 && (!wide || block[p + 1] == 0))
            return true;
    return false;
}

// A block that starts with its own 32-bit size, at least `least` bytes, within `outer`.
bool sizedBlock(std::string_view outer, std::size_t at, std::size_t least, std::string_view &block)
{
    if (at + 4 > outer.size())
        return false;
    const std::size_t size = u32(outer, at);
    if (size < least || size > outer.size() - at)
        return false;
    block = outer.substr(at, size);
    return true;
}

// A string named by an offset field of `block` at `field`; 0 names none.
bool stringField(std::string_view block, std::size_t field, bool wide)
{
    const std::size_t at = u32(block, field);
    return at == 0 || (at < block.size() && terminatedString(block, at, wide));
}

bool volumeComplete(std::string_view info, std::size_t at)
{
    std::string_view volume;
    if (!sizedBlock(info, at, 0x11, volume))
        return false;
    const std::size_t label = u32(volume, 12);
    // A label offset of 0x14 points to no string: it says that a further field, at 0x14, holds the
    // offset of a two-byte label. That field ends at 0x18, hence the size asked for.
    if (label == 0x14)
        return volume.size() >= 0x18 && stringField(volume, 0x14, true);
    return stringField(volume, 12, false);
}

bool networkLinkComplete(std::string_view info, std::size_t at)
{
    std::string_view link;
    if (!sizedBlock(info, at, 0x14, link))
        return false;
    if (!stringField(link, 8, false) || !stringField(link, 12, false))
        return false;
    // A first name that starts past 0x14 leaves room for two more offset fields, of two-byte
    // strings, at 0x14 and 0x18; they end at 0x1C.
    if (u32(link, 8) > 0x14 && link.size() >= 0x1C)
        return stringField(link, 0x14, true) && stringField(link, 0x18, true);
    return true;
}

bool linkInfoComplete(std::string_view info)
{
    if (info.size() < 0x1C)
        return false;
    const std::size_t headerSize = u32(info, 4);
    const std::uint32_t flags = u32(info, 8);
    // The two-byte strings' offsets at 28 and 32 end at 36, which is 0x24, so a header claiming
    // that size needs as many bytes.
    if (headerSize < 0x1C || headerSize > info.size() || (headerSize >= 0x24 && info.size() < 0x24))
        return false;
    if (flags & 0x1) {
        const std::size_t volume = u32(info, 12);
        if (volume == 0 || !volumeComplete(info, volume) || !stringField(info, 16, false))
            return false;
    }
    if (flags & 0x2) {
        const std::size_t link = u32(info, 20);
        if (link == 0 || !networkLinkComplete(info, link))
            return false;
    }
    if (!stringField(info, 24, false))
        return false;
    if (headerSize >= 0x24)
        return stringField(info, 28, true) && stringField(info, 32, true);
    return true;
}

} // namespace

bool shortcutComplete(std::string_view bytes)
{
    if (bytes.size() < 76 || bytes.size() > kLargestShortcut || u32(bytes, 0) != 76
        || bytes.substr(4, 16) != kShellLinkClass)
        return false;
    const std::uint32_t flags = u32(bytes, 20);
    std::size_t at = 76;
    if (flags & HasIdList) {
        if (at + 2 > bytes.size())
            return false;
        const std::size_t size = u16(bytes, at);
        at += 2;
        if (size > bytes.size() - at)
            return false;
        // Item after item, each counting its own two size bytes, up to a size of 0.
        const std::string_view list = bytes.substr(at, size);
        std::size_t item = 0;
        for (;;) {
            if (item + 2 > list.size())
                return false;
            const std::size_t itemSize = u16(list, item);
            if (itemSize == 0)
                break;
            // A size of 1 would not cover its own size field. With the list 05 00 41 42 43 00 00,
            // item goes from 0 to 5, the size there is 0 and the loop ends.
            if (itemSize < 2 || itemSize > list.size() - item)
                return false;
            item += itemSize;
        }
        at += size;
    }
    if (flags & HasLinkInfo) {
        std::string_view info;
        if (!sizedBlock(bytes, at, 0x1C, info) || !linkInfoComplete(info))
            return false;
        at += info.size();
    }
    const std::size_t unit = flags & IsUnicode ? 2 : 1;
    for (const std::uint32_t part : {HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation}) {
        if (!(flags & part))
            continue;
        if (at + 2 > bytes.size())
            return false;
        // The count is in characters: 3 of them take 6 bytes with IsUnicode and 3 without. No
        // terminator is looked for.
        const std::size_t size = u16(bytes, at) * unit;
        at += 2;
        if (size > bytes.size() - at)
            return false;
        at += size;
    }
    // Extra blocks up to one whose size is below 4; a file may end without that terminal block.
    while (at + 4 <= bytes.size()) {
        const std::size_t size = u32(bytes, at);
        if (size < 4)
            return true;
        if (size < 8 || size > bytes.size() - at)
            return false;
        at += size;
    }
    // One to three bytes left over are too few for a size and fail here; a file that ends right
    // after a block passes.
    return at == bytes.size();
}

} // namespace quenlo::launcher
