/*
 * Turns the raw bytes of a version resource into the texts the launcher shows. blockAt checks one
 * length-prefixed block against the end of its parent, childrenOf walks the blocks inside another,
 * and readVersionTexts uses both to go down from the root to the string tables and the translation
 * list. The tables are put in order of preference only after that walk, and a text is the first
 * non-empty match in that order. Damaged input gives fewer texts, not an error. A Block holds
 * offsets, not data, so it has meaning only with the bytes it was read from.
 */
#include "versioninfo.h"

#include <algorithm>
#include <cwctype>

namespace quenlo::launcher {
namespace {

// One block: wLength, wValueLength, wType, the key, then the value and the children, each
// aligned to 4 bytes from the resource's start.
struct Block {
    std::wstring key;
    size_t value = 0, valueEnd = 0; // byte offsets
    size_t children = 0, end = 0;
    bool text = false;
};

// Little-endian, with no bounds check: the caller makes sure that two bytes are left at `at`. The
// casts to uint8_t keep a byte above 0x7f from being sign-extended.
uint16_t word(std::string_view bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

size_t aligned(size_t at)
{
    // Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40.
    return (at + 3) & ~size_t(3);
}

// The block at `at`, which must end by `limit`; nullopt when its lengths do not fit.
std::optional<Block> blockAt(std::string_view bytes, size_t at, size_t limit)
{
    if (at + 6 > limit)
        return std::nullopt;
    const size_t length = word(bytes, at), valueLength = word(bytes, at + 2);
    // A length under 6 could not hold its own header, and a length of 0 would keep childrenOf at
    // the same offset for ever.
    if (length < 6 || at + length > limit)
        return std::nullopt;
    Block b;
    b.end = at + length;
    b.text = word(bytes, at + 4) == 1;
    size_t p = at + 6;
    // The key ends at its zero or at the block's end, so an unterminated key does not run into the
    // next block.
    for (; p + 2 <= b.end; p += 2) {
        const uint16_t c = word(bytes, p);
        if (c == 0)
            break;
        b.key += wchar_t(c);
    }
    // Skips the terminating zero and the padding. For the root the 15 characters of the key start
    // at 6, the zero is at 36, and the value starts at aligned(38) = 40. A block that ends with
    // its key gets an empty value.
    p = std::min(aligned(p + 2), b.end);
    b.value = p;
    // Text values count characters, binary ones bytes; some writers get it wrong, so the block's
    // own end is the bound.
    b.valueEnd = std::min(b.end, p + (b.text ? 2 * valueLength : valueLength));
    b.children = std::min(aligned(b.valueEnd), b.end);
    return b;
}

std::vector<Block> childrenOf(std::string_view bytes, const Block &parent)
{
    std::vector<Block> out;
    // Stops at the first block that does not fit and keeps those before it. The offset grows by at
    // least 6 each time, so the loop ends.
    for (size_t at = parent.children; at < parent.end;) {
        const auto child = blockAt(bytes, at, parent.end);
        if (!child)
            break;
        at = aligned(child->end);
        out.push_back(*child);
    }
    return out;
}

std::wstring textOf(std::string_view bytes, const Block &b)
{
    std::wstring text;
    // Read to the block's end: a wrong value length must not cut the text short.
    for (size_t p = b.value; p + 2 <= b.end; p += 2) {
        const uint16_t c = word(bytes, p);
        if (c == 0)
            break;
        text += wchar_t(c);
    }
    // A value of nothing but spaces becomes empty here, so the search goes on to the next table.
    while (!text.empty() && std::iswspace(wint_t(text.back())))
        text.pop_back();
    return text;
}

struct Table {
    std::wstring key; // language and code page, 8 hex digits
    std::vector<std::pair<std::wstring, std::wstring>> strings;
};

std::wstring hex4(unsigned v)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring s(4, L'0');
    // Filled from the last digit: 0x409 gives "0409".
    for (int i = 3; i >= 0; --i, v >>= 4)
        s[size_t(i)] = digits[v & 0xf];
    return s;
}

std::wstring lower(std::wstring s)
{
    for (wchar_t &c : s)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return s;
}

// The tables in the order they are asked for a text.
std::vector<const Table *> preferred(const std::vector<Table> &tables, const std::vector<uint32_t> &translations)
{
    // Points into `tables`, which must not change while the order is in use.
    std::vector<const Table *> order;
    // Appends the matching tables that are not listed yet, so a table keeps the place of its
    // earliest match.
    auto add = [&](auto &&take) {
        for (const Table &t : tables)
            if (take(t) && std::find(order.begin(), order.end(), &t) == order.end())
                order.push_back(&t);
    };
    // The language is in the low half and the code page in the high one: 0x04e30419 looks for
    // "041904e3".
    for (const uint32_t tr : translations)
        add([&](const Table &t) { return t.key == hex4(tr & 0xffff) + hex4(tr >> 16); });
    for (const uint32_t tr : translations)
        add([&](const Table &t) { return t.key.compare(0, 4, hex4(tr & 0xffff)) == 0; });
    add([](const Table &t) { return t.key.compare(0, 4, L"0000") == 0; });
    add([](const Table &t) { return t.key.compare(0, 4, L"0409") == 0; });
    add([](const Table &) { return true; });
    return order;
}

} // namespace

VersionTexts readVersionTexts(std::string_view bytes)
{
    VersionTexts out;
    const auto root = blockAt(bytes, 0, bytes.size());
    if (!root || root->key != L"VS_VERSION_INFO")
        return out;
    std::vector<Table> tables;
    std::vector<uint32_t> translations;
    for (const Block &info : childrenOf(bytes, *root)) {
        if (info.key == L"StringFileInfo") {
            for (const Block &table : childrenOf(bytes, info)) {
                // Lower case, because hex4 writes lower-case digits and the keys are compared
                // exactly.
                Table t{lower(table.key), {}};
                for (const Block &s : childrenOf(bytes, table))
                    t.strings.emplace_back(s.key, textOf(bytes, s));
                tables.push_back(std::move(t));
            }
        } else if (info.key == L"VarFileInfo") {
            for (const Block &var : childrenOf(bytes, info))
                if (var.key == L"Translation")
                    for (size_t p = var.value; p + 4 <= var.valueEnd; p += 4)
                        translations.push_back(uint32_t(word(bytes, p)) | uint32_t(word(bytes, p + 2)) << 16);
        }
    }
    // Done after the walk, as the translations may come after the string tables.
    const auto order = preferred(tables, translations);
    auto find = [&](const wchar_t *name) -> std::wstring {
        for (const Table *t : order)
            for (const auto &[key, value] : t->strings)
                if (key == name && !value.empty())
                    return value;
        return {};
    };
    out.description = find(L"FileDescription");
    if (out.description.empty())
        out.description = find(L"ProductName");
    out.company = find(L"CompanyName");
    out.version = find(L"FileVersion");
    if (out.version.empty())
        out.version = find(L"ProductVersion");
    // VS_FIXEDFILEINFO: signature 0xFEEF04BD, then the struct version, then the file version.
    if (out.version.empty() && root->valueEnd - root->value >= 16 && word(bytes, root->value) == 0x04bd
        && word(bytes, root->value + 2) == 0xfeef) {
        // Skips the signature and the struct version. Each pair of words has its low half first:
        // 2, 1, 4, 3 reads as 1.2.3.4. Four zeros count as no version.
        const size_t v = root->value + 8;
        if (word(bytes, v) | word(bytes, v + 2) | word(bytes, v + 4) | word(bytes, v + 6))
            out.version = std::to_wstring(word(bytes, v + 2)) + L'.' + std::to_wstring(word(bytes, v)) + L'.'
                          + std::to_wstring(word(bytes, v + 6)) + L'.' + std::to_wstring(word(bytes, v + 4));
    }
    out.copyright = find(L"LegalCopyright");
    return out;
}

} // namespace quenlo::launcher
