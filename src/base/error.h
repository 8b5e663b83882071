#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace quenlo {

// The one run-time error of the program: it carries the text the error display shows.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The platform's description of errno, without trailing blanks, line ends or full stops:
// strerror on Linux; on Windows the system's own text, in the user's language, for the Win32
// error the errno came from, with `path` in its inserts.
QString systemErrorText(int err, const QString &path = QString());
QString trimmedSystemText(QString text);

// The run-time library's I/O error text for a failed operation on `path`.
// errno decides; for ENOENT the path tells a missing file from a missing folder on the way.
QString ioErrorText(int err, const QString &path = QString());

[[noreturn]] void raiseIoError(int err, const QString &path = QString());

// "Cannot open file "%s". %s" and "Cannot create file "%s". %s", the path with the platform's
// separators.
QString cannotOpenText(const QString &path, int err);
QString cannotCreateText(const QString &path, int err);

} // namespace quenlo
