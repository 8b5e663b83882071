#include "error.h"

#include "systemmessage_win.h"
#include "win32errno.h"

#include <windows.h>

namespace quenlo {

// FormatMessageW's escapes: %1 to %99 (with an optional !printf format!) are inserts, which
// get `path` for the first and nothing for the others; %n is a line break, %0 ends the text,
// and %% %. %! % stand for the character itself.
QString fillMessageInserts(const QString &text, const QString &path)
{
    QString out;
    out.reserve(text.size() + path.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == u'0')
            break;
        if (next == u'n') {
            out += u' ';
        } else if (next.isDigit()) {
            int number = next.digitValue();
            if (i + 1 < text.size() && text[i + 1].isDigit())
                number = number * 10 + text[++i].digitValue();
            if (i + 1 < text.size() && text[i + 1] == u'!') {
                const qsizetype end = text.indexOf(u'!', i + 2);
                i = end < 0 ? text.size() : end;
            }
            if (number == 1)
                out += path;
        } else {
            out += next;
        }
    }
    return out;
}

QString systemErrorText(int err, const QString &path)
{
    const DWORD code = win32ErrorFor(err);
    wchar_t *buffer = nullptr;
    // Language 0: the user's own, as Windows chooses it for this thread.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text;
    if (length && buffer)
        text = fillMessageInserts(QString::fromWCharArray(buffer, int(length)), path);
    LocalFree(buffer);
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Error %1").arg(code);
    return trimmedSystemText(text);
}

} // namespace quenlo
