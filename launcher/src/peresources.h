#pragma once

// The resources of a program file on the disc (PE: .exe), found by reading its headers and its
// resource directory ourselves. The file may be cut short or damaged anywhere, so every length
// and offset it states is checked against what it really holds before anything is read; a
// part that is not all there is absent. Plain C++.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::launcher {

// Bytes of a file at an offset: the launcher reads the file on the disc, tests hand over bytes.
class FileBytes {
public:
    virtual ~FileBytes() = default;
    // `size` bytes from `offset` into `out`; false when the file does not hold them all.
    virtual bool read(std::uint64_t offset, std::size_t size, char *out) const = 0;
    std::optional<std::string> read(std::uint64_t offset, std::size_t size) const;
};

class BytesInMemory : public FileBytes {
public:
    explicit BytesInMemory(std::string_view bytes)
        : m_bytes(bytes)
    {}
    bool read(std::uint64_t offset, std::size_t size, char *out) const override;

private:
    std::string_view m_bytes;
};

inline constexpr std::uint16_t kIconType = 3;       // RT_ICON
inline constexpr std::uint16_t kGroupIconType = 14; // RT_GROUP_ICON
inline constexpr std::uint16_t kVersionType = 16;   // RT_VERSION

class PeResources {
public:
    // nullopt for a file without a whole PE header and resource directory root.
    static std::optional<PeResources> of(const FileBytes &file);

    // The first resource of a type in the directory's order (named ones first, as Windows
    // enumerates them), or the one with this number; its bytes when they are all in the file and
    // no more than `most`. Of several languages the neutral one is taken, else the first.
    std::optional<std::string> first(std::uint16_t type, std::size_t most) const;
    std::optional<std::string> byId(std::uint16_t type, std::uint16_t id, std::size_t most) const;

private:
    struct Section {
        std::uint32_t address = 0, rawSize = 0, rawOffset = 0;
    };
    struct DirectoryEntry {
        std::uint32_t name = 0;   // a number unless the high bit is set
        std::uint32_t target = 0; // a subdirectory when the high bit is set, else a data entry
    };
    PeResources(const FileBytes &file, std::vector<Section> sections, std::uint32_t root);
    std::optional<std::string> readAt(std::uint64_t address, std::size_t size) const;
    std::optional<std::vector<DirectoryEntry>> directory(std::uint32_t offset) const;
    std::optional<std::uint32_t> subdirectory(std::uint32_t offset, std::optional<std::uint16_t> id) const;
    std::optional<std::string> data(std::uint32_t nameDirectory, std::size_t most) const;

    const FileBytes *m_file;
    std::vector<Section> m_sections;
    std::uint32_t m_root = 0; // the resource directory's address
};

// A group icon's directory (GRPICONDIR): the bytes Windows picks an image from, with the image
// numbers it names. nullopt unless every entry it counts is there.
struct GroupIcon {
    std::string directory;
    std::vector<std::uint16_t> ids;
};
std::optional<GroupIcon> groupIconOf(std::string_view bytes);

// An icon file (.ico) as a group icon whose images are numbered 1, 2, ... in file order, with
// those images; nullopt unless every image it lists lies within the file.
struct IconFile {
    GroupIcon group;
    std::vector<std::string_view> images; // images[id - 1], views into the file's bytes
};
std::optional<IconFile> iconFileOf(std::string_view bytes);

// Whether an icon image holds everything its header promises: a PNG, or a bitmap header with
// its colour table, colour bits and mask.
bool iconImageComplete(std::string_view image);

// The largest icon image and version resource read; real ones are a fraction of this.
inline constexpr std::size_t kLargestIconImage = std::size_t(4) << 20;
inline constexpr std::size_t kLargestVersion = 0xFFFF; // its length field has 16 bits
inline constexpr std::size_t kLargestGroupIcon = 6 + 14 * std::size_t(0xFFFF);

} // namespace quenlo::launcher
