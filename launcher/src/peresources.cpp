#include "peresources.h"

#include <algorithm>
#include <cstring>

namespace quenlo::launcher {
namespace {

// Little-endian numbers at `at`; the caller has checked that the bytes are there.
std::uint16_t u16(std::string_view bytes, std::size_t at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    return std::uint32_t(u16(bytes, at)) | std::uint32_t(u16(bytes, at + 2)) << 16;
}

constexpr std::uint32_t kHighBit = 0x80000000u;

// Rows of bitmap bits are padded to whole 32-bit words.
std::uint64_t stride(std::uint64_t width, std::uint64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

std::optional<std::string> FileBytes::read(std::uint64_t offset, std::size_t size) const
{
    std::string bytes(size, '\0');
    if (!read(offset, size, bytes.data()))
        return std::nullopt;
    return bytes;
}

bool BytesInMemory::read(std::uint64_t offset, std::size_t size, char *out) const
{
    if (offset > m_bytes.size() || size > m_bytes.size() - offset)
        return false;
    if (size)
        std::memcpy(out, m_bytes.data() + offset, size);
    return true;
}

PeResources::PeResources(const FileBytes &file, std::vector<Section> sections, std::uint32_t root)
    : m_file(&file)
    , m_sections(std::move(sections))
    , m_root(root)
{}

std::optional<PeResources> PeResources::of(const FileBytes &file)
{
    const auto dos = file.read(0, 64);
    if (!dos || dos->compare(0, 2, "MZ") != 0)
        return std::nullopt;
    const std::uint32_t pe = u32(*dos, 0x3C);
    const auto header = file.read(pe, 24);
    if (!header || header->compare(0, 4, std::string_view("PE\0\0", 4)) != 0)
        return std::nullopt;
    const std::uint16_t sectionCount = u16(*header, 6), optionalSize = u16(*header, 20);
    const auto optional = file.read(std::uint64_t(pe) + 24, optionalSize);
    if (!optional || optionalSize < 2)
        return std::nullopt;
    // PE32 and PE32+ differ in where the data directories start.
    const std::uint16_t magic = u16(*optional, 0);
    const std::size_t countAt = magic == 0x10b ? 92 : magic == 0x20b ? 108 : 0;
    // Each data directory is 8 bytes; the resource directory is the third.
    const std::size_t resourceAt = countAt + 4 + 16;
    if (countAt == 0 || optionalSize < resourceAt + 8 || u32(*optional, countAt) < 3)
        return std::nullopt;
    const std::uint32_t root = u32(*optional, resourceAt);
    if (root == 0)
        return std::nullopt;
    const auto table = file.read(std::uint64_t(pe) + 24 + optionalSize, std::size_t(sectionCount) * 40);
    if (!table)
        return std::nullopt;
    std::vector<Section> sections(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i)
        sections[i] = {u32(*table, i * 40 + 12), u32(*table, i * 40 + 16), u32(*table, i * 40 + 20)};
    PeResources resources(file, std::move(sections), root);
    if (!resources.directory(0))
        return std::nullopt;
    return resources;
}

std::optional<std::string> PeResources::readAt(std::uint64_t address, std::size_t size) const
{
    // Only what a section holds in the file: its raw data, never the part the loader zero-fills.
    for (const Section &s : m_sections) {
        if (address < s.address || address - s.address >= s.rawSize)
            continue;
        const std::uint64_t into = address - s.address;
        if (size > s.rawSize - into)
            continue;
        return m_file->read(std::uint64_t(s.rawOffset) + into, size);
    }
    return std::nullopt;
}

std::optional<std::vector<PeResources::DirectoryEntry>> PeResources::directory(std::uint32_t offset) const
{
    const std::uint64_t at = std::uint64_t(m_root) + offset;
    const auto head = readAt(at, 16);
    if (!head)
        return std::nullopt;
    const std::size_t count = std::size_t(u16(*head, 12)) + u16(*head, 14);
    const auto table = readAt(at + 16, count * 8);
    if (!table)
        return std::nullopt;
    std::vector<DirectoryEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {u32(*table, i * 8), u32(*table, i * 8 + 4)};
    return entries;
}

// The subdirectory of the entry with this number, or of the first entry when there is none.
std::optional<std::uint32_t> PeResources::subdirectory(std::uint32_t offset, std::optional<std::uint16_t> id) const
{
    const auto entries = directory(offset);
    if (!entries || entries->empty())
        return std::nullopt;
    const auto match = [&](const DirectoryEntry &e) { return !id || e.name == *id; };
    const auto found = std::find_if(entries->begin(), entries->end(), match);
    if (found == entries->end() || !(found->target & kHighBit))
        return std::nullopt;
    return found->target & ~kHighBit;
}

std::optional<std::string> PeResources::data(std::uint32_t nameDirectory, std::size_t most) const
{
    const auto languages = directory(nameDirectory);
    if (!languages || languages->empty())
        return std::nullopt;
    auto chosen = std::find_if(languages->begin(), languages->end(), [](const DirectoryEntry &e) { return e.name == 0; });
    if (chosen == languages->end())
        chosen = languages->begin();
    if (chosen->target & kHighBit)
        return std::nullopt;
    const auto entry = readAt(std::uint64_t(m_root) + chosen->target, 16); // IMAGE_RESOURCE_DATA_ENTRY
    if (!entry)
        return std::nullopt;
    const std::uint32_t size = u32(*entry, 4);
    if (size > most)
        return std::nullopt;
    return readAt(u32(*entry, 0), size);
}

std::optional<std::string> PeResources::first(std::uint16_t type, std::size_t most) const
{
    const auto names = subdirectory(0, type);
    if (!names)
        return std::nullopt;
    const auto languages = subdirectory(*names, std::nullopt);
    return languages ? data(*languages, most) : std::nullopt;
}

std::optional<std::string> PeResources::byId(std::uint16_t type, std::uint16_t id, std::size_t most) const
{
    const auto names = subdirectory(0, type);
    if (!names)
        return std::nullopt;
    const auto languages = subdirectory(*names, id);
    return languages ? data(*languages, most) : std::nullopt;
}

std::optional<GroupIcon> groupIconOf(std::string_view bytes)
{
    if (bytes.size() < 6 || u16(bytes, 2) != 1)
        return std::nullopt;
    const std::size_t count = u16(bytes, 4);
    if (count == 0 || bytes.size() < 6 + 14 * count)
        return std::nullopt;
    GroupIcon group{std::string(bytes.substr(0, 6 + 14 * count)), {}};
    for (std::size_t i = 0; i < count; ++i)
        group.ids.push_back(u16(bytes, 6 + 14 * i + 12));
    return group;
}

std::optional<IconFile> iconFileOf(std::string_view bytes)
{
    if (bytes.size() < 6 || u16(bytes, 2) != 1)
        return std::nullopt;
    const std::size_t count = u16(bytes, 4);
    if (count == 0 || bytes.size() < 6 + 16 * count)
        return std::nullopt;
    // The file's entries end with the image's offset; a group icon's with its number.
    IconFile icon;
    icon.group.directory.assign(bytes.substr(0, 6));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        const std::uint64_t size = u32(bytes, at + 8), offset = u32(bytes, at + 12);
        if (offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        const auto id = std::uint16_t(i + 1);
        icon.group.directory.append(bytes.substr(at, 12));
        icon.group.directory += char(id & 0xff);
        icon.group.directory += char(id >> 8);
        icon.group.ids.push_back(id);
        icon.images.push_back(bytes.substr(std::size_t(offset), std::size_t(size)));
    }
    return icon;
}

bool iconImageComplete(std::string_view image)
{
    if (image.size() >= 8 && image.substr(0, 8) == "\x89PNG\r\n\x1a\n")
        return true; // the decoder keeps within the size it is given
    if (image.size() < 12)
        return false;
    const std::uint32_t headerSize = u32(image, 0);
    std::uint64_t width, height, planes, bits, colours, entrySize, masks = 0;
    if (headerSize == 12) { // BITMAPCOREHEADER
        width = u16(image, 4), height = u16(image, 6), planes = u16(image, 8), bits = u16(image, 10);
        colours = bits <= 8 ? 1u << bits : 0;
        entrySize = 3;
    } else if (headerSize >= 40 && image.size() >= 40) { // BITMAPINFOHEADER and its successors
        const auto w = std::int32_t(u32(image, 4)), h = std::int32_t(u32(image, 8));
        if (w <= 0 || h <= 0)
            return false;
        width = std::uint64_t(w), height = std::uint64_t(h), planes = u16(image, 12), bits = u16(image, 14);
        const std::uint32_t compression = u32(image, 16), used = u32(image, 32);
        if (compression == 3) // BI_BITFIELDS: three masks after the bare header
            masks = headerSize == 40 ? 12 : 0;
        else if (compression != 0)
            return false;
        if (bits <= 8 && used > (1u << bits))
            return false;
        colours = used ? used : bits <= 8 ? 1u << bits : 0;
        entrySize = 4;
    } else {
        return false;
    }
    // The height counts the colour bits and the mask below them.
    const std::uint64_t rows = height / 2;
    const bool depthKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (planes != 1 || !depthKnown || width == 0 || rows == 0 || width > 4096 || rows > 4096)
        return false;
    const std::uint64_t needed =
        headerSize + colours * entrySize + masks + stride(width, bits) * rows + stride(width, 1) * rows;
    return needed <= image.size();
}

} // namespace quenlo::launcher
