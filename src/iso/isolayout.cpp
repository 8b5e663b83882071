/*
 * Plans an ISO 9660 image that carries Rock Ridge names and a second, Joliet folder tree, then
 * renders the parts that are not file contents. The constructor does all the planning: names and
 * sort orders, folder numbers, path tables, continuation areas, folders, file data, and last the
 * list of pieces. Folder sizes come from the same packing functions that later write the folders,
 * run with a null output, so measuring and writing must lay records out alike. Both trees point to
 * the same file data. Rendering only reads the finished plan.
 */
#include "isolayout.h"

#include "isonames.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace quenlo::iso {
namespace {

// The largest extent that ends on a sector: files above it take several directory records.
constexpr uint64_t kMaxExtentBytes = 0xFFFFF800ULL;
// Marks an entry whose Rock Ridge data fits in its own directory record.
constexpr uint32_t kNone = UINT32_MAX;
// A record states its own length in a single byte, which sets this limit.
constexpr size_t kMaxRecord = 254; // 255, kept even
// Four header bytes and three numbers of eight bytes, each stored in both byte orders.
constexpr size_t kContinuationEntry = 28;
// An NM entry has five bytes before the name and a one-byte length: 5 + 250 = 255.
constexpr size_t kMaxNamePiece = 250;

const char kRockRidgeId[] = "RRIP_1991A";
const char kRockRidgeDescriptor[] =
    "THE ROCK RIDGE INTERCHANGE PROTOCOL PROVIDES SUPPORT FOR POSIX FILE SYSTEM SEMANTICS";
// The three texts of the ER record are Rock Ridge's own words, read by every reader as they stand.
const char kRockRidgeSource[] = "PLEASE CONTACT DISC PUBLISHER FOR SPECIFICATION SOURCE.  SEE PUBLISHER IDENTIFIER IN "
                                "PRIMARY VOLUME DESCRIPTOR FOR CONTACT INFORMATION.";
const char kApplication[] = "QUENLO";

void little16(unsigned char *out, uint32_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
}

void big16(unsigned char *out, uint32_t v)
{
    out[0] = uint8_t(v >> 8);
    out[1] = uint8_t(v);
}

void little32(unsigned char *out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

void big32(unsigned char *out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(v >> (8 * (3 - i)));
}

// ISO 9660 stores many numbers twice, little-endian and then big-endian: 0x0102 becomes 02 01 01
// 02.
void both16(unsigned char *out, uint32_t v)
{
    little16(out, v);
    big16(out + 2, v);
}

void both32(unsigned char *out, uint32_t v)
{
    little32(out, v);
    big32(out + 4, v);
}

struct Civil {
    int64_t year;
    unsigned month, day, hour, minute, second;
};

// Days since 1970 to the Gregorian calendar, without the C library's time zone or its range.
Civil civil(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need a step back: -1 gives day 0 and
    // rest -1, corrected to day -1 and 86399, which is 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Moves day 0 to 1 March of year 0. With years that begin in March the leap day comes last and
    // the month lengths follow one formula. An era is 400 years, 146097 days.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March: 0 is March, 10 is January. Second 0 gives day 306 of its March
    // year, so mp is 10, the day 1 and the month 1.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February end the March year, so they belong to the next calendar year: 1600 +
    // 369 + 1 = 1970.
    const int64_t year = int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day, unsigned(rest / 3600), unsigned(rest / 60 % 60), unsigned(rest % 60)};
}

// The 7-byte date of directory records and Rock Ridge's TF, in UTC; years 1900 to 2155.
void recordDate(unsigned char *out, int64_t seconds)
{
    // The year has one byte, counted from 1900, so a time outside the range becomes the nearest
    // end of it instead of wrapping to a wrong year.
    Civil c = civil(seconds);
    if (c.year < 1900)
        c = {1900, 1, 1, 0, 0, 0};
    else if (c.year > 2155)
        c = {2155, 12, 31, 23, 59, 59};
    out[0] = uint8_t(c.year - 1900);
    out[1] = uint8_t(c.month);
    out[2] = uint8_t(c.day);
    out[3] = uint8_t(c.hour);
    out[4] = uint8_t(c.minute);
    out[5] = uint8_t(c.second);
    // The offset from Greenwich, zero for UTC.
    out[6] = 0;
}

// The 17-byte date of volume descriptors; 0 is "not given" (all digits zero).
void volumeDate(unsigned char *out, int64_t seconds)
{
    if (seconds == 0) {
        std::memset(out, '0', 16);
        out[16] = 0;
        return;
    }
    Civil c = civil(seconds);
    // Four digits hold the year; only the year is limited, the other fields stay as computed.
    c.year = std::clamp<int64_t>(c.year, 1, 9999);
    const unsigned parts[] = {unsigned(c.year), c.month, c.day, c.hour, c.minute, c.second, 0};
    const int widths[] = {4, 2, 2, 2, 2, 2, 2};
    unsigned char *at = out;
    for (int i = 0; i < 7; ++i) {
        unsigned v = parts[i];
        // Digits are set from the right, which leaves leading zeros: month 3 becomes "03". The
        // widths add up to 16, the last two digits being hundredths of a second.
        for (int d = widths[i] - 1; d >= 0; --d) {
            at[d] = uint8_t('0' + v % 10);
            v /= 10;
        }
        at += widths[i];
    }
    out[16] = 0;
}

// Fixed-width fields hold no terminating zero.
void putText(unsigned char *out, std::string_view value)
{
    std::copy(value.begin(), value.end(), out);
}

void spaces(unsigned char *out, size_t bytes, bool joliet)
{
    // A Joliet space is the big-endian pair 00 20. In a field of 37 bytes that makes 18 characters
    // and a final zero byte.
    for (size_t i = 0; i < bytes; ++i)
        out[i] = joliet && i % 2 == 0 ? 0 : ' ';
    if (joliet && bytes % 2 == 1)
        out[bytes - 1] = 0;
}

// Pads with spaces and drops what does not fit. For Joliet each byte becomes one 16-bit character,
// so the value must be plain ASCII.
void text(unsigned char *out, size_t bytes, std::string_view value, bool joliet)
{
    spaces(out, bytes, joliet);
    for (size_t i = 0; i < value.size(); ++i) {
        if (joliet && 2 * i + 1 < bytes)
            big16(out + 2 * i, uint8_t(value[i]));
        else if (!joliet && i < bytes)
            out[i] = uint8_t(value[i]);
    }
}

std::u16string jolietIdentifier(const Entry &entry)
{
    return entry.folder ? entry.name : entry.name + u";1";
}

void append(std::vector<unsigned char> &out, std::initializer_list<unsigned char> bytes)
{
    out.insert(out.end(), bytes);
}

void appendBoth32(std::vector<unsigned char> &out, uint32_t v)
{
    unsigned char b[8];
    both32(b, v);
    out.insert(out.end(), b, b + 8);
}

// One directory record; `out` null only measures it. The identifier is padded to an even
// offset, and the whole record to an even length.
size_t writeRecord(unsigned char *out, uint32_t extent, uint32_t length, int64_t modified, uint8_t flags,
                   const unsigned char *id, size_t idLength, const std::vector<unsigned char> &systemUse)
{
    // The fixed part has 33 bytes, so an identifier of even length needs a padding byte: one of 6
    // bytes gives 33 + 6 + 1 = 40, one of 1 byte gives 34.
    const size_t head = 33 + idLength + (idLength % 2 == 0 ? 1 : 0);
    size_t total = head + systemUse.size();
    total += total % 2;
    if (!out)
        return total;
    // Clears both padding bytes and the fields that stay zero. The caller must provide at least
    // the length that the measuring call returned.
    std::memset(out, 0, total);
    out[0] = uint8_t(total);
    both32(out + 2, extent);
    both32(out + 10, length);
    recordDate(out + 18, modified);
    out[25] = flags;
    // The number of the volume in its set; the image is a set of one.
    both16(out + 28, 1);
    out[32] = uint8_t(idLength);
    std::memcpy(out + 33, id, idLength);
    if (!systemUse.empty())
        std::memcpy(out + head, systemUse.data(), systemUse.size());
    return total;
}

// Rounds up: 0 bytes need no sector, 2048 need one, 2049 need two.
uint32_t sectorsFor(uint64_t bytes)
{
    return uint32_t((bytes + kSectorBytes - 1) / kSectorBytes);
}

uint32_t extentsOf(const Entry &entry)
{
    // An empty file still needs one record to appear in its folder, although it has no data.
    if (entry.folder || entry.size == 0)
        return 1;
    return uint32_t((entry.size + kMaxExtentBytes - 1) / kMaxExtentBytes);
}

} // namespace

Layout::Layout(Tree tree, Volume volume)
    : m_tree(std::move(tree))
    , m_volume(std::move(volume))
{
    const size_t count = m_tree.entries.size();
    m_extent.assign(count, 0);
    m_jolietExtent.assign(count, 0);
    m_folderBytes.assign(count, 0);
    m_jolietBytes.assign(count, 0);
    m_primaryNumber.assign(count, 0);
    m_jolietNumber.assign(count, 0);
    m_continuationOf.assign(count, kNone);
    // The steps depend on each other: sorting needs the names, folder numbering needs the sort
    // order, and the path tables need both.
    nameEntries();
    orderFolders();

    // Sectors 0 to 15 are the system area, and 16 to 18 hold the three descriptors.
    uint32_t sector = 19;
    for (int joliet = 0; joliet < 2; ++joliet) {
        m_pathTableBytes[joliet] = pathTableBytes(joliet != 0);
        m_pathTableSectors[joliet] = sectorsFor(m_pathTableBytes[joliet]);
        for (int big = 0; big < 2; ++big) {
            // Slots 0 and 1 are the primary table in little-endian and big-endian order, 2 and 3
            // the Joliet one. render() takes a piece's index apart in the same way.
            m_pathTableSector[2 * joliet + big] = sector;
            sector += m_pathTableSectors[joliet];
        }
    }

    // Continuation areas first, so the folders' sizes know which records point to one. Each
    // folder's come right after its records: a reader that streams the image (libarchive)
    // reads them only there.
    std::vector<uint32_t> blocksOf(count, 0);
    for (const uint32_t folder : m_primaryFolders) {
        const uint32_t before = m_continuationSectors;
        // Makes the folder's first area open a new sector, so no continuation sector is shared
        // between folders.
        m_folderStarted = false;
        // The root's "." always has a continuation, the ER entry, and it comes before those of the
        // root's children.
        if (folder == 0)
            placeContinuation(0, true, uint32_t(systemUse(0, Record::Dot).continued.size()));
        const Entry &f = m_tree.entries[folder];
        for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i) {
            const uint32_t child = m_primaryOrder[i];
            const SystemUse use = systemUse(child, Record::Child);
            if (!use.continued.empty())
                placeContinuation(child, false, uint32_t(use.continued.size()));
        }
        blocksOf[folder] = m_continuationSectors - before;
    }

    // Sized before any folder is measured, because packing looks up continuation sectors even when
    // it only counts. The zeros read then do no harm: the numbers have a fixed width and do not
    // affect the size.
    m_continuationSector.assign(m_continuationSectors, 0);
    uint32_t block = 0;
    for (const uint32_t folder : m_primaryFolders) {
        m_extent[folder] = sector;
        m_folderBytes[folder] = packPrimaryFolder(folder, nullptr);
        sector += m_folderBytes[folder] / kSectorBytes;
        // The folder's continuation sectors follow its records directly, and their real sector
        // numbers are noted here for the CE entries.
        for (uint32_t b = 0; b < blocksOf[folder]; ++b)
            m_continuationSector[block++] = sector++;
    }
    for (const uint32_t folder : m_jolietFolders) {
        m_jolietExtent[folder] = sector;
        m_jolietBytes[folder] = packJolietFolder(folder, nullptr);
        sector += m_jolietBytes[folder] / kSectorBytes;
    }

    // File data comes after all the folders, once, in the primary tree's order. Empty files are
    // passed over: their extent stays 0 and they get no piece.
    for (const uint32_t folder : m_primaryFolders) {
        const Entry &f = m_tree.entries[folder];
        for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i) {
            const uint32_t child = m_primaryOrder[i];
            const Entry &e = m_tree.entries[child];
            if (e.folder || e.size == 0)
                continue;
            m_extent[child] = sector;
            sector += sectorsFor(e.size);
        }
    }
    m_sectors = sector;

    // The pieces must repeat the order in which sectors were given out above. They then cover the
    // image from sector 0 to the end without a gap, which lets a reader stream them one after
    // another.
    m_pieces.push_back({0, 16, Part::SystemArea, 0});
    m_pieces.push_back({16, 1, Part::PrimaryDescriptor, 0});
    m_pieces.push_back({17, 1, Part::JolietDescriptor, 0});
    m_pieces.push_back({18, 1, Part::Terminator, 0});
    for (uint32_t t = 0; t < 4; ++t)
        m_pieces.push_back({m_pathTableSector[t], m_pathTableSectors[t / 2], Part::PathTable, t});
    block = 0;
    for (const uint32_t folder : m_primaryFolders) {
        m_pieces.push_back({m_extent[folder], m_folderBytes[folder] / kSectorBytes, Part::PrimaryFolder, folder});
        for (uint32_t b = 0; b < blocksOf[folder]; ++b, ++block)
            m_pieces.push_back({m_continuationSector[block], 1, Part::Continuation, block});
    }
    for (const uint32_t folder : m_jolietFolders)
        m_pieces.push_back({m_jolietExtent[folder], m_jolietBytes[folder] / kSectorBytes, Part::JolietFolder, folder});
    for (const uint32_t folder : m_primaryFolders) {
        const Entry &f = m_tree.entries[folder];
        for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i) {
            const uint32_t child = m_primaryOrder[i];
            const Entry &e = m_tree.entries[child];
            if (!e.folder && e.size > 0)
                m_pieces.push_back({m_extent[child], sectorsFor(e.size), Part::FileData, child});
        }
    }
}

// A folder's children occupy one run of entries. Both order tables start as the identity and are
// sorted only inside each run, so the slots from firstChild on still hold that folder's children,
// in record order.
void Layout::nameEntries()
{
    const size_t count = m_tree.entries.size();
    m_primaryName.assign(count, std::string());
    m_primaryOrder.resize(count);
    m_jolietOrder.resize(count);
    std::iota(m_primaryOrder.begin(), m_primaryOrder.end(), 0U);
    std::iota(m_jolietOrder.begin(), m_jolietOrder.end(), 0U);
    for (const Entry &f : m_tree.entries) {
        if (!f.folder || f.childCount == 0)
            continue;
        std::vector<std::string> names;
        std::vector<bool> folders;
        for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i) {
            const Entry &e = m_tree.entries[i];
            names.push_back(primaryName(e.name, e.folder));
            folders.push_back(e.folder);
        }
        // Names need to differ only among siblings, so each folder is treated on its own, and
        // before sorting, since the sort uses the final names.
        makeUnique(names, folders);
        for (uint32_t i = 0; i < f.childCount; ++i)
            m_primaryName[f.firstChild + i] = std::move(names[i]);

        const auto begin = m_primaryOrder.begin() + f.firstChild;
        std::sort(begin, begin + f.childCount, [this](uint32_t a, uint32_t b) {
            const Entry &x = m_tree.entries[a];
            const Entry &y = m_tree.entries[b];
            const int c = compareIdentifiers(m_primaryName[a], m_primaryName[b], x.folder, y.folder);
            // Equal identifiers fall back to the entry's index, which keeps the result the same on
            // each run.
            return c != 0 ? c < 0 : a < b;
        });
        const auto jbegin = m_jolietOrder.begin() + f.firstChild;
        std::sort(jbegin, jbegin + f.childCount, [this](uint32_t a, uint32_t b) {
            const Entry &x = m_tree.entries[a];
            const Entry &y = m_tree.entries[b];
            // Joliet sorts by the full names, so its order, and with it the folder numbers, can
            // differ from the primary tree's.
            const int c = compareIdentifiers(x.name, y.name, x.folder, y.folder);
            return c != 0 ? c < 0 : a < b;
        });
    }
}

// Path table order: by level, then by the parent's number, then by name, which is the order in
// which a queue visits the folders.
void Layout::orderFolders()
{
    for (int joliet = 0; joliet < 2; ++joliet) {
        std::vector<uint32_t> &order = joliet ? m_jolietFolders : m_primaryFolders;
        std::vector<uint32_t> &number = joliet ? m_jolietNumber : m_primaryNumber;
        const std::vector<uint32_t> &records = joliet ? m_jolietOrder : m_primaryOrder;
        order.push_back(0);
        // The list grows while it is walked, so it is indexed rather than iterated. Numbers start
        // at 1 for the root: with folders A and B in the root and C in A, the order is root 1, A
        // 2, B 3, C 4.
        for (size_t at = 0; at < order.size(); ++at) {
            const Entry &f = m_tree.entries[order[at]];
            number[order[at]] = uint32_t(at + 1);
            for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i)
                if (m_tree.entries[records[i]].folder)
                    order.push_back(records[i]);
        }
    }
}

uint32_t Layout::pathTableBytes(bool joliet) const
{
    uint32_t bytes = 0;
    for (const uint32_t folder : joliet ? m_jolietFolders : m_primaryFolders) {
        // The root's identifier is a single zero byte; Joliet names take two bytes a character.
        // The sum must match what renderPathTable writes: 10 bytes for the root, 14 for a Joliet
        // name of three characters.
        const size_t id = folder == 0 ? 1
                          : joliet    ? 2 * m_tree.entries[folder].name.size()
                                      : m_primaryName[folder].size();
        bytes += uint32_t(8 + id + id % 2);
    }
    return bytes;
}

void Layout::placeContinuation(uint32_t entry, bool rootDot, uint32_t length)
{
    // A folder's first area is tested before back() is used, as the list is still empty at the
    // very first call. An area never crosses a sector's end: if the rest of the sector is too
    // short, the next one is opened.
    if (!m_folderStarted || m_continuations.back().offset + m_continuations.back().length + length > kSectorBytes)
        m_continuations.push_back({m_continuationSectors++, 0, length, entry, rootDot});
    else {
        // Taken as a copy, because push_back may move the elements that a reference would point
        // to. After the root's ER entry of 237 bytes, the next area in that sector starts at
        // offset 237.
        const Continuation last = m_continuations.back();
        m_continuations.push_back({last.sector, last.offset + last.length, length, entry, rootDot});
    }
    m_folderStarted = true;
    // The root's "." is kept apart from the table by entry, which serves the records of children.
    if (rootDot)
        m_rootContinuation = uint32_t(m_continuations.size() - 1);
    else
        m_continuationOf[entry] = uint32_t(m_continuations.size() - 1);
}

std::string Layout::primaryIdentifier(uint32_t entry) const
{
    const Entry &e = m_tree.entries[entry];
    return e.folder ? m_primaryName[entry] : m_primaryName[entry] + ";1";
}

// Rock Ridge for one record: PX and TF always, NM for a child's name, SP and ER for the root's
// ".". A name that leaves the record no room goes to a continuation area, which a CE entry at
// the record's end points to (its place filled in by withContinuation).
Layout::SystemUse Layout::systemUse(uint32_t entry, Record kind) const
{
    // The result depends only on the tree and the names, so planning, packing and
    // renderContinuation can each call this and get the same bytes.
    const Entry &e = m_tree.entries[entry];
    SystemUse use;
    std::vector<unsigned char> &in = use.inRecord;
    const bool rootDot = kind == Record::Dot && entry == 0;
    // Readers look for SP in the root's first record to learn that system use entries are present;
    // BE EF are its fixed check bytes.
    if (rootDot)
        append(in, {'S', 'P', 7, 1, 0xBE, 0xEF, 0});

    // Anyone may read; what could run on the source may run from the disc; owned by nobody here.
    uint32_t mode = e.folder ? 040555U : (0100444U | ((e.mode & 0111U) ? 0111U : 0U));
    uint32_t links = 1;
    if (e.folder) {
        // Counted the Unix way: the folder's name, its own "." and the ".." of each subfolder.
        // Three subfolders give 5.
        links = 2;
        for (uint32_t i = e.firstChild; i < e.firstChild + e.childCount; ++i)
            links += m_tree.entries[i].folder ? 1 : 0;
    }
    // 36 bytes: a header of four, then mode, links, user and group at eight bytes each.
    append(in, {'P', 'X', 36, 1});
    appendBoth32(in, mode);
    appendBoth32(in, links);
    appendBoth32(in, 0);
    appendBoth32(in, 0);

    // The access time is the modification time: reading the folder must not change the image.
    append(in, {'T', 'F', 19, 1, 0x06});
    // The flags 0x06 announce two dates, modification and access, so the same seven bytes go in
    // twice: 5 + 2 * 7 = 19.
    unsigned char date[7];
    recordDate(date, e.modified);
    in.insert(in.end(), date, date + 7);
    in.insert(in.end(), date, date + 7);

    std::vector<unsigned char> names;
    if (kind == Record::Child) {
        const std::string &name = e.native;
        // Long names are split: 255 bytes become entries with 250 and 5 bytes, the first flagged
        // as continued. An empty name still gets one entry.
        for (size_t at = 0; at < name.size() || at == 0; at += kMaxNamePiece) {
            const size_t piece = std::min(kMaxNamePiece, name.size() - at);
            const bool more = at + piece < name.size();
            append(names, {'N', 'M', uint8_t(5 + piece), 1, uint8_t(more ? 1 : 0)});
            names.insert(names.end(), name.begin() + ptrdiff_t(at), name.begin() + ptrdiff_t(at + piece));
            if (!more)
                break;
        }
    }

    if (rootDot) {
        // ER takes 8 + 10 + 84 + 135 = 237 bytes, which fits its one-byte length but not a record
        // that also holds SP, PX and TF.
        std::vector<unsigned char> &er = use.continued;
        const size_t id = sizeof kRockRidgeId - 1;
        const size_t descriptor = sizeof kRockRidgeDescriptor - 1;
        const size_t source = sizeof kRockRidgeSource - 1;
        append(er, {'E', 'R', uint8_t(8 + id + descriptor + source), 1, uint8_t(id), uint8_t(descriptor),
                    uint8_t(source), 1});
        er.insert(er.end(), kRockRidgeId, kRockRidgeId + id);
        er.insert(er.end(), kRockRidgeDescriptor, kRockRidgeDescriptor + descriptor);
        er.insert(er.end(), kRockRidgeSource, kRockRidgeSource + source);
    } else if (recordHead(entry, kind) + in.size() + names.size() <= kMaxRecord) {
        // With an identifier of 12 bytes, the head is 46 and PX and TF take 55, which leaves 153
        // bytes: a name of up to 148 bytes stays in the record. A longer one moves out whole.
        in.insert(in.end(), names.begin(), names.end());
    } else {
        use.continued = std::move(names);
    }
    // Room for the CE entry is kept now, so a record has its final length before the
    // continuation's sector is known.
    if (!use.continued.empty())
        in.resize(in.size() + kContinuationEntry, 0);
    return use;
}

void Layout::withContinuation(SystemUse &use, const Continuation &area) const
{
    // Overwrites the last 28 bytes, so it may be called only for a result with something in
    // `continued`, where systemUse has reserved them.
    unsigned char *ce = use.inRecord.data() + use.inRecord.size() - kContinuationEntry;
    ce[0] = 'C';
    ce[1] = 'E';
    ce[2] = uint8_t(kContinuationEntry);
    ce[3] = 1;
    // area.sector numbers the continuation sectors from 0; the table turns it into a sector of the
    // disc.
    both32(ce + 4, m_continuationSector[area.sector]);
    both32(ce + 12, area.offset);
    both32(ce + 20, area.length);
}

// Has to agree with the head that writeRecord computes, or systemUse would misjudge the room left
// for the name.
size_t Layout::recordHead(uint32_t entry, Record kind) const
{
    const size_t id = kind == Record::Child ? primaryIdentifier(entry).size() : 1;
    return 33 + id + (id % 2 == 0 ? 1 : 0);
}

// Lays the records of one primary folder into its sectors, a record never across a sector's
// end; `out` null only counts. Returns the bytes, whole sectors.
uint32_t Layout::packPrimaryFolder(uint32_t folder, unsigned char *out) const
{
    const Entry &f = m_tree.entries[folder];
    size_t at = 0;
    const auto place = [&](size_t length) {
        // With 2000 bytes used, a record of 100 would cross the end at 2048, so it starts at 2048
        // and the 48 bytes between stay zero.
        if (at % kSectorBytes + length > kSectorBytes)
            at += kSectorBytes - at % kSectorBytes;
        const size_t start = at;
        at += length;
        return start;
    };
    const auto record = [&](uint32_t entry, Record kind) {
        SystemUse use = systemUse(entry, kind);
        if (!use.continued.empty()) {
            const uint32_t index = kind == Record::Dot && entry == 0 ? m_rootContinuation : m_continuationOf[entry];
            withContinuation(use, m_continuations[index]);
        }
        const Entry &e = m_tree.entries[entry];
        const std::string id =
            kind == Record::Child ? primaryIdentifier(entry) : std::string(1, kind == Record::Dot ? '\0' : '\1');
        const auto *idBytes = reinterpret_cast<const unsigned char *>(id.data());
        if (e.folder) {
            // Measured first, since the place depends on the length; the extent and size do not
            // influence it.
            const size_t length = writeRecord(nullptr, 0, 0, 0, 0, idBytes, id.size(), use.inRecord);
            const size_t start = place(length);
            if (out)
                writeRecord(out + start, m_extent[entry], m_folderBytes[entry], e.modified, 0x02, idBytes, id.size(),
                            use.inRecord);
            return;
        }
        // A file of 5 GiB takes two records with the same identifier: 4294965248 bytes flagged
        // 0x80 for "more follows", then 1073743872 bytes starting 2097151 sectors later.
        const uint32_t extents = extentsOf(e);
        for (uint32_t part = 0; part < extents; ++part) {
            const size_t length = writeRecord(nullptr, 0, 0, 0, 0, idBytes, id.size(), use.inRecord);
            const size_t start = place(length);
            const uint64_t offset = uint64_t(part) * kMaxExtentBytes;
            if (out)
                writeRecord(out + start, e.size == 0 ? 0 : m_extent[entry] + uint32_t(offset / kSectorBytes),
                            uint32_t(std::min(kMaxExtentBytes, e.size - offset)), e.modified,
                            part + 1 < extents ? 0x80 : 0x00, idBytes, id.size(), use.inRecord);
        }
    };
    // "." and ".." must be the first two records, ahead of the sorted children. Neither carries a
    // name entry, so ".." never needs a continuation.
    record(folder, Record::Dot);
    record(f.parent, Record::DotDot);
    for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i)
        record(m_primaryOrder[i], Record::Child);
    return std::max<uint32_t>(1, sectorsFor(at)) * kSectorBytes;
}

// Follows packPrimaryFolder's rules with Joliet's order, names and folder extents, and without
// Rock Ridge entries. Here too a null `out` only measures.
uint32_t Layout::packJolietFolder(uint32_t folder, unsigned char *out) const
{
    const Entry &f = m_tree.entries[folder];
    size_t at = 0;
    const std::vector<unsigned char> none;
    const auto write = [&](const Entry &e, uint32_t extent, uint32_t length, uint8_t flags,
                           const std::vector<unsigned char> &id) {
        const size_t size = writeRecord(nullptr, 0, 0, 0, 0, id.data(), id.size(), none);
        if (at % kSectorBytes + size > kSectorBytes)
            at += kSectorBytes - at % kSectorBytes;
        if (out)
            writeRecord(out + at, extent, length, e.modified, flags, id.data(), id.size(), none);
        at += size;
    };
    write(f, m_jolietExtent[folder], m_jolietBytes[folder], 0x02, {0});
    const Entry &parent = m_tree.entries[f.parent];
    write(parent, m_jolietExtent[f.parent], m_jolietBytes[f.parent], 0x02, {1});
    for (uint32_t i = f.firstChild; i < f.firstChild + f.childCount; ++i) {
        const uint32_t child = m_jolietOrder[i];
        const Entry &e = m_tree.entries[child];
        const std::u16string name = jolietIdentifier(e);
        std::vector<unsigned char> id(2 * name.size());
        // Joliet identifiers are 16-bit characters in big-endian order.
        for (size_t c = 0; c < name.size(); ++c)
            big16(id.data() + 2 * c, name[c]);
        if (e.folder) {
            write(e, m_jolietExtent[child], m_jolietBytes[child], 0x02, id);
            continue;
        }
        const uint32_t extents = extentsOf(e);
        for (uint32_t part = 0; part < extents; ++part) {
            const uint64_t offset = uint64_t(part) * kMaxExtentBytes;
            // The extent comes from m_extent, the table of the primary tree, so both trees lead to
            // the same data and must split large files alike.
            write(e, e.size == 0 ? 0 : m_extent[child] + uint32_t(offset / kSectorBytes),
                  uint32_t(std::min(kMaxExtentBytes, e.size - offset)), part + 1 < extents ? 0x80 : 0x00, id);
        }
    }
    return std::max<uint32_t>(1, sectorsFor(at)) * kSectorBytes;
}

void Layout::render(const Piece &piece, unsigned char *out) const
{
    // `out` must hold all of the piece's sectors. Clearing it first matters for folders: a zero
    // where a record's length would be tells readers to go on at the next sector.
    std::memset(out, 0, size_t(piece.sectors) * kSectorBytes);
    switch (piece.part) {
    case Part::SystemArea:
    case Part::FileData:
        // Nothing to add: the system area is all zeros, and a file's contents are put in by
        // whoever walks the pieces.
        return;
    case Part::PrimaryDescriptor:
        renderDescriptor(false, out);
        return;
    case Part::JolietDescriptor:
        renderDescriptor(true, out);
        return;
    case Part::Terminator:
        out[0] = 255;
        putText(out + 1, "CD001");
        out[6] = 1;
        return;
    case Part::PathTable:
        renderPathTable(piece.index >= 2, piece.index % 2 == 1, out);
        return;
    case Part::PrimaryFolder:
        packPrimaryFolder(piece.index, out);
        return;
    case Part::JolietFolder:
        packJolietFolder(piece.index, out);
        return;
    case Part::Continuation:
        renderContinuation(piece, out);
        return;
    }
}

// Writes one table in one byte order. Folders appear in number order, so an entry's position is
// the number its subfolders give as their parent.
void Layout::renderPathTable(bool joliet, bool bigEndian, unsigned char *out) const
{
    size_t at = 0;
    for (const uint32_t folder : joliet ? m_jolietFolders : m_primaryFolders) {
        const Entry &f = m_tree.entries[folder];
        std::vector<unsigned char> id;
        if (folder == 0)
            id = {0};
        else if (joliet) {
            id.resize(2 * f.name.size());
            for (size_t c = 0; c < f.name.size(); ++c)
                big16(id.data() + 2 * c, f.name[c]);
        } else
            id.assign(m_primaryName[folder].begin(), m_primaryName[folder].end());
        out[at] = uint8_t(id.size());
        out[at + 1] = 0;
        const uint32_t extent = joliet ? m_jolietExtent[folder] : m_extent[folder];
        const uint32_t parent = (joliet ? m_jolietNumber : m_primaryNumber)[f.parent];
        if (bigEndian) {
            big32(out + at + 2, extent);
            big16(out + at + 6, parent);
        } else {
            little32(out + at + 2, extent);
            little16(out + at + 6, parent);
        }
        std::memcpy(out + at + 8, id.data(), id.size());
        // Steps over the padding byte of an odd identifier, which render() has already cleared.
        at += 8 + id.size() + id.size() % 2;
    }
}

void Layout::renderDescriptor(bool joliet, unsigned char *out) const
{
    // Type 1 is the primary descriptor, 2 the supplementary one that Joliet uses; offsets here
    // count from 0.
    out[0] = joliet ? 2 : 1;
    putText(out + 1, "CD001");
    out[6] = 1;
    spaces(out + 8, 32, joliet); // system identifier
    if (joliet) {
        spaces(out + 40, 32, true);
        // The field's 32 bytes hold 16 characters; the rest of a longer label is dropped.
        for (size_t c = 0; c < m_volume.jolietLabel.size() && c < 16; ++c)
            big16(out + 40 + 2 * c, m_volume.jolietLabel[c]);
        putText(out + 88, "%/E"); // UCS-2 level 3
    } else {
        text(out + 40, 32, m_volume.primaryLabel, false);
    }
    both32(out + 80, m_sectors);
    // A set of one volume, of which this is number 1, with logical blocks as large as a sector.
    both16(out + 120, 1);
    both16(out + 124, 1);
    both16(out + 128, kSectorBytes);
    const size_t table = joliet ? 1 : 0;
    both32(out + 132, m_pathTableBytes[table]);
    // Each table's two copies are given in their own byte order: the little-endian one at 140, the
    // big-endian one at 148. The fields for optional further copies stay zero.
    little32(out + 140, m_pathTableSector[2 * table]);
    big32(out + 148, m_pathTableSector[2 * table + 1]);
    const unsigned char rootId = 0;
    // A copy of the root's own record without system use entries: 33 + 1 = 34 bytes, which ends
    // exactly where the next field starts, at 190.
    writeRecord(out + 156, joliet ? m_jolietExtent[0] : m_extent[0], joliet ? m_jolietBytes[0] : m_folderBytes[0],
                m_tree.entries[0].modified, 0x02, &rootId, 1, {});
    spaces(out + 190, 128, joliet);             // volume set
    spaces(out + 318, 128, joliet);             // publisher
    spaces(out + 446, 128, joliet);             // data preparer
    text(out + 574, 128, kApplication, joliet); // application
    for (const size_t field : {702, 739, 776})  // copyright, abstract and bibliographic files
        spaces(out + field, 37, joliet);
    // Creation and modification share one time; expiry and effective date are not given.
    volumeDate(out + 813, m_volume.created);
    volumeDate(out + 830, m_volume.created);
    volumeDate(out + 847, 0);
    volumeDate(out + 864, 0);
    out[881] = 1;
}

void Layout::renderContinuation(const Piece &piece, unsigned char *out) const
{
    // Areas were added with sector numbers that never fall, so the list is sorted and a binary
    // search finds the sector's first one.
    const auto first = std::lower_bound(m_continuations.begin(), m_continuations.end(), piece.index,
                                        [](const Continuation &c, uint32_t sector) { return c.sector < sector; });
    for (auto it = first; it != m_continuations.end() && it->sector == piece.index; ++it) {
        // Builds the entries again rather than keeping them. They must come out as long as when
        // the areas were placed, or neighbours would overlap.
        const SystemUse use = systemUse(it->rootDot ? 0 : it->entry, it->rootDot ? Record::Dot : Record::Child);
        std::memcpy(out + it->offset, use.continued.data(), use.continued.size());
    }
}

} // namespace quenlo::iso
