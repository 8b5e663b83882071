#pragma once

#include <QString>
#include <string>

// A path as the file-system backends hold it: the bytes of the name on disk here (which need
// not be UTF-8), UTF-8 in the Windows build, whose backends widen it for the W calls.
namespace quenlo {

std::string encodeNativeName(const QString &path);
QString decodeNativeName(const std::string &path);

} // namespace quenlo
