#include "codepage_platform.h"

#include <windows.h>

namespace quenlo::cp1251 {

QString decodeWithSystemCodec(const QByteArray &bytes)
{
    // Qt for Windows has no ICU; the system's table is the one Windows itself reads discs with.
    const int n = MultiByteToWideChar(1251, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (n <= 0)
        return QString();
    QString text(n, Qt::Uninitialized);
    MultiByteToWideChar(1251, 0, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), n);
    return text;
}

} // namespace quenlo::cp1251
