/*
 * Turns errno values into texts for the user. ioErrorText picks a fixed, translated message, which
 * raiseIoError throws; the texts for failed opening and creating instead join the path with the
 * platform's own description from systemErrorText.
 */
#include "error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace quenlo {

// m_utf8 is built from m_message, not from the moved-from parameter, which relies on m_message
// being declared first. Keeping the bytes as a member gives what() a pointer that lives as long as
// the object.
RuntimeError::RuntimeError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

// Cuts from the end only: "Access is denied.\r\n" becomes "Access is denied", and stops inside the
// text stay.
QString trimmedSystemText(QString text)
{
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last == u'.' || last.isSpace())
            text.chop(1);
        else
            break;
    }
    return text;
}

// Windows' C library has no quota error: a full quota comes as a full disk there.
#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
// Errno values are positive, so -1 matches none of them.
constexpr int kQuotaExceeded = -1;
#endif

// For "/data/a.txt" this asks whether /data is a folder; a relative path is resolved against the
// current folder first. An empty path counts as having a parent, so ENOENT without a path reads
// "File not found".
static bool parentFolderExists(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    return QFileInfo(info.absolutePath()).isDir();
}

QString ioErrorText(int err, const QString &path)
{
    switch (err) {
    case ENOENT:
        return parentFolderExists(path) ? QCoreApplication::translate("IoError", "File not found")
                                        : QCoreApplication::translate("IoError", "Invalid filename");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return QCoreApplication::translate("IoError", "Invalid filename");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("IoError", "Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return QCoreApplication::translate("IoError", "File access denied");
    case ENOSPC:
    case EFBIG:
        return QCoreApplication::translate("IoError", "Disk full");
    default:
        if (err == kQuotaExceeded)
            return QCoreApplication::translate("IoError", "Disk full");
        return QCoreApplication::translate("IoError", "I/O error %1").arg(err);
    }
}

void raiseIoError(int err, const QString &path)
{
    throw RuntimeError(ioErrorText(err, path));
}

QString cannotOpenText(const QString &path, int err)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Both values go into one arg call, so a "%2" inside the path is left as it is; chained calls
    // would fill it in.
    return QCoreApplication::translate("IoError", "Cannot open file \"%1\". %2").arg(shown, systemErrorText(err, shown));
}

QString cannotCreateText(const QString &path, int err)
{
    const QString shown = QDir::toNativeSeparators(path);
    return QCoreApplication::translate("IoError", "Cannot create file \"%1\". %2").arg(shown, systemErrorText(err, shown));
}

} // namespace quenlo
