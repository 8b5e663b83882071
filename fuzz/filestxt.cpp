// Files.txt from outside bytes, in any encoding: loading never crashes, and what a load gives is
// what saving and loading again gives, byte for byte on the second save.
#include "base/codepage.h"
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "catalogue/filestxt.h"

#include <cstdint>
#include <cstdlib>

using namespace quenlo;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool loads(Catalogue &catalogue, QByteArrayView bytes)
{
    try {
        catalogue.loadBytes(bytes);
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const filestxt::Parsed parsed = filestxt::parse(bytes);

    Catalogue catalogue;
    check(loads(catalogue, bytes) == !parsed.levelError);
    const filestxt::Lines lines = catalogue.lines();
    check(lines == parsed.lines);
    check(catalogue.entryCount() == int(lines.size()));

    int previousDepth = -1;
    for (const filestxt::Line &line : lines) {
        check(line.depth >= 0 && line.depth <= previousDepth + 1);
        check(!line.text.startsWith(u'\t') && !line.text.startsWith(u' '));
        check(!line.text.contains(u'\r') && !line.text.contains(u'\n') && !line.text.contains(QChar(0)));
        previousDepth = line.depth;
    }

    const int count = catalogue.entryCount();
    const int step = count > 64 ? count / 64 : 1;
    for (int i = 0; i < count; i += step) {
        const QModelIndex entry = catalogue.entryAt(i);
        check(catalogue.absoluteIndex(entry) == i);
        check(catalogue.text(entry) == lines[size_t(i)].text);
    }
    for (const int outside : {-1, count}) {
        bool refused = false;
        try {
            catalogue.entryAt(outside);
        } catch (const RuntimeError &) {
            refused = true;
        }
        check(refused);
    }

    // Entries that Windows-1251 cannot hold are kept as read, and the save refuses them.
    check(catalogue.unstorableTexts() == parsed.unstorable);
    if (!parsed.unstorable.isEmpty()) {
        check(parsed.encoding != filestxt::Encoding::Cp1251);
        bool refused = false;
        try {
            catalogue.fileBytes();
        } catch (const RuntimeError &) {
            refused = true;
        }
        check(refused);
        return 0;
    }

    // Whatever was read, a level error's partial catalogue included, survives a save: the bytes
    // the program writes (always Windows-1251) load back to the same entries and are written
    // again the same.
    QByteArray saved;
    try {
        saved = catalogue.fileBytes();
    } catch (const RuntimeError &) {
        // Refused only when the Windows-1251 bytes would read back as Unicode.
        std::vector<filestxt::core::Entry> entries;
        for (const filestxt::Line &line : lines)
            entries.push_back({line.depth, cp1251::encode(line.text).value_or(QByteArray()).toStdString()});
        check(filestxt::core::decodeText(filestxt::core::format(entries)).encoding() != filestxt::Encoding::Cp1251);
        return 0;
    }
    Catalogue reloaded;
    check(loads(reloaded, saved));
    check(reloaded.lines() == lines);
    check(reloaded.fileBytes() == saved);
    return 0;
}
