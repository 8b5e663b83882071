/*
 * Recognises leftover save temporaries by name alone, without looking at the file.
 */
#include "atomicfile.h"
#include "atomicfile_names.h"

#include <cstring>

namespace quenlo {
namespace {

// The random part of a temporary name: a 32-bit number in base 36.
bool isTempSuffix(const char *suffix)
{
    const size_t length = std::strlen(suffix);
    // 36^6 is below 2^32 and 36^7 above it, so seven digits suffice.
    if (length == 0 || length > 7)
        return false;
    for (const char *c = suffix; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')))
            return false;
    return true;
}

} // namespace

bool isTempOf(const char *name, const QByteArray &base)
{
    // For "Files.txt", ".Files.txt.1z" passes; the matched prefix guarantees that index 10 is at
    // worst the terminator.
    return name[0] == '.' && std::strncmp(name + 1, base.constData(), size_t(base.size())) == 0
           && name[1 + base.size()] == '.' && isTempSuffix(name + 2 + base.size());
}

bool isStaleSaveTemp(const char *name)
{
    return isTempOf(name, QByteArrayLiteral("Files.txt")) || isTempOf(name, QByteArrayLiteral("AutoRun.inf"));
}

} // namespace quenlo
