#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo::cp1251 {

// Windows-1251 as the platform knows it: Qt's codec (ICU) on Linux, the system's own code page
// tables on Windows (codepage_posix.cpp, codepage_win.cpp).
QString decodeWithSystemCodec(const QByteArray &bytes);

} // namespace quenlo::cp1251
