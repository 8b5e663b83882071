#pragma once

// Where everything of an image lies, decided before the first byte is written: the exact size,
// and the bytes of every part that is not file data. The image, sector by sector:
//   0-15   system area (zeros)
//   16     primary volume descriptor (ISO 9660 level 3, Rock Ridge in its tree)
//   17     Joliet supplementary volume descriptor (UCS-2 level 3)
//   18     descriptor set terminator
//   then   the four path tables (primary and Joliet, little- and big-endian),
//          the primary folders, each followed by its Rock Ridge continuation areas,
//          the Joliet folders, and the file data, folder by folder in the order of the
//          primary tree.

#include "isotree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quenlo::iso {

struct Volume {
    std::string primaryLabel;   // d-characters, up to 32
    std::u16string jolietLabel; // up to 16 characters
    int64_t created = 0;        // the volume's dates, seconds since 1970 UTC
};

class Layout {
public:
    enum class Part : uint8_t {
        SystemArea,
        PrimaryDescriptor,
        JolietDescriptor,
        Terminator,
        PathTable, // index: 0 primary L, 1 primary M, 2 Joliet L, 3 Joliet M
        PrimaryFolder,
        JolietFolder,
        Continuation, // index: the block among all of them
        FileData,     // index: the entry
    };
    struct Piece {
        uint32_t sector = 0;
        uint32_t sectors = 0;
        Part part = Part::SystemArea;
        uint32_t index = 0;
    };

    Layout(Tree tree, Volume volume);

    uint64_t bytes() const { return uint64_t(m_sectors) * kSectorBytes; }
    const Tree &tree() const { return m_tree; }
    // In disc order, without gaps; a file without bytes has none.
    const std::vector<Piece> &pieces() const { return m_pieces; }
    // The bytes of a piece other than FileData: piece.sectors * 2048 of them.
    void render(const Piece &piece, unsigned char *out) const;

    // The primary tree's identifier of an entry (files with ";1"), for tests and messages.
    std::string primaryIdentifier(uint32_t entry) const;
    uint32_t dataSector(uint32_t entry) const { return m_extent[entry]; }

private:
    struct Continuation {
        uint32_t sector = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t entry = 0;
        bool rootDot = false; // the root's "." record: the ER entry
    };
    enum class Record { Dot, DotDot, Child };
    struct SystemUse {
        std::vector<unsigned char> inRecord;
        std::vector<unsigned char> continued;
    };

    void nameEntries();
    void orderFolders();
    uint32_t pathTableBytes(bool joliet) const;
    void placeContinuation(uint32_t entry, bool rootDot, uint32_t length);
    SystemUse systemUse(uint32_t entry, Record kind) const;
    void withContinuation(SystemUse &use, const Continuation &area) const;
    size_t recordHead(uint32_t entry, Record kind) const;
    uint32_t packPrimaryFolder(uint32_t folder, unsigned char *out) const;
    uint32_t packJolietFolder(uint32_t folder, unsigned char *out) const;
    void renderPathTable(bool joliet, bool bigEndian, unsigned char *out) const;
    void renderDescriptor(bool joliet, unsigned char *out) const;
    void renderContinuation(const Piece &piece, unsigned char *out) const;

    Tree m_tree;
    Volume m_volume;
    std::vector<std::string> m_primaryName; // without ";1"
    std::vector<uint32_t> m_primaryOrder;   // per folder, its children's range in record order
    std::vector<uint32_t> m_jolietOrder;
    std::vector<uint32_t> m_primaryFolders; // path table order
    std::vector<uint32_t> m_jolietFolders;
    std::vector<uint32_t> m_primaryNumber; // a folder's number in its path table, from 1
    std::vector<uint32_t> m_jolietNumber;
    std::vector<uint32_t> m_extent;       // files: data; folders: primary records
    std::vector<uint32_t> m_jolietExtent; // folders
    std::vector<uint32_t> m_folderBytes;
    std::vector<uint32_t> m_jolietBytes;
    std::vector<uint32_t> m_continuationOf; // entry -> index into m_continuations, or none
    uint32_t m_rootContinuation = 0;
    std::vector<Continuation> m_continuations;
    uint32_t m_continuationSectors = 0;
    std::vector<uint32_t> m_continuationSector; // block -> sector
    bool m_folderStarted = false;
    uint32_t m_pathTableSectors[2] = {0, 0};
    uint32_t m_pathTableBytes[2] = {0, 0};
    uint32_t m_pathTableSector[4] = {0, 0, 0, 0};
    uint32_t m_sectors = 0;
    std::vector<Piece> m_pieces;
};

} // namespace quenlo::iso
