// "list" and "Size": any bytes split into items and a first line without crashing, and the list
// written back reads as the same items.
#include "appfiles/appfiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList items = quenlo::appfiles::splitList(bytes);
    const QString line = quenlo::appfiles::firstSizeLine(bytes);
    if (line.size() > qsizetype(size))
        std::abort();
    for (const QString &item : items)
        if (item.contains(u'\r') || item.contains(u'\n') || item.contains(QChar(0)))
            std::abort();
    if (quenlo::appfiles::splitList(quenlo::appfiles::joinList(items)) != items)
        std::abort();
    return 0;
}
