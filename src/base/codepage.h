#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// The single-byte code page of the program's files (Windows-1251). Every byte decodes to one
// character and encodes back to the same byte, 0x98 included.
namespace quenlo::cp1251 {

QString decode(QByteArrayView bytes);
// nullopt when a character has no byte in the code page.
std::optional<QByteArray> encode(QStringView text);
bool canEncode(QStringView text);
// Writes text.size() bytes at out; false, with out partly written, when a character has no byte.
bool encodeInto(QStringView text, char *out);

} // namespace quenlo::cp1251
