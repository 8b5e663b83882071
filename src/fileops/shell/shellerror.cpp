#include "shellerror.h"

#include "base/error.h"
#include "base/paths.h"

#include <QCoreApplication>
#include <cerrno>

namespace quenlo::shell {

// Several errno values share one code, so the way back is ambiguous: EACCES, EPERM and EROFS all
// give 5. Only the message still tells them apart.
int resultForErrno(int err)
{
    switch (err) {
    case ENOENT:
        return result::FileNotFound;
    case ENOTDIR:
        return result::PathNotFound;
    case EMFILE:
    case ENFILE:
        return result::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return result::AccessDenied;
    case EBUSY:
    case ETXTBSY:
        return result::SharingViolation;
    case EEXIST:
        return result::FileExists;
    case ENOSPC:
#ifdef EDQUOT // not in mingw's errno.h
    case EDQUOT:
#endif
        return result::DiskFull;
    case ENAMETOOLONG:
        return result::FilenameTooLong;
    // Also catches 0, so a failure reported with no errno set gives 0x402 and still counts as
    // failed.
    default:
        return result::Unknown;
    }
}

static Outcome withReason(int err, const QString &what)
{
    // Both values go into one arg() call. With chained calls, a file name containing "%2" would be
    // taken for the place of the reason.
    return Outcome::failure(resultForErrno(err), QStringLiteral("%1. %2.").arg(what, systemErrorText(err)));
}

Outcome readFailure(const std::string &source, int err)
{
    // The text is translated with its marker still in place, since the literal is the lookup key;
    // the path goes in afterwards.
    return withReason(err, QCoreApplication::translate("Shell", "Cannot copy \"%1\"").arg(nativepath::decode(source)));
}

Outcome writeFailure(const std::string &destination, int err)
{
    return withReason(err,
                      QCoreApplication::translate("Shell", "Cannot write \"%1\"").arg(nativepath::decode(destination)));
}

Outcome contentFailure(const std::string &source, const std::string &destination, int err)
{
    // One arg() call for both paths, so a "%2" inside the source name stays as it is.
    return withReason(err, QCoreApplication::translate("Shell", "Cannot copy \"%1\" to \"%2\"")
                               .arg(nativepath::decode(source), nativepath::decode(destination)));
}

Outcome folderFailure(const std::string &folder, int err)
{
    return withReason(
        err, QCoreApplication::translate("Shell", "Cannot create the folder \"%1\"").arg(nativepath::decode(folder)));
}

Outcome deleteFailure(const std::string &path, int err)
{
    return withReason(err, QCoreApplication::translate("Shell", "Cannot delete \"%1\"").arg(nativepath::decode(path)));
}

Outcome notFileOrFolder(const std::string &path)
{
    return Outcome::failure(result::InvalidFiles, QCoreApplication::translate(
                                                      "Shell", "Cannot copy \"%1\": it is neither a file nor a folder.")
                                                      .arg(nativepath::decode(path)));
}

Outcome destinationInsideSource(const std::string &source, const std::string &destination)
{
    return Outcome::failure(
        result::DestinationInsideSource,
        QCoreApplication::translate("Shell",
                                    "Cannot copy \"%1\" to \"%2\": the destination folder is inside the source folder.")
            .arg(nativepath::decode(source), nativepath::decode(destination)));
}

Outcome sameFile(const std::string &path)
{
    return Outcome::failure(
        result::SameFile,
        QCoreApplication::translate("Shell", "Cannot copy \"%1\": the source and the destination are the same file.")
            .arg(nativepath::decode(path)));
}

Outcome folderOntoFile(const std::string &source, const std::string &destination)
{
    return Outcome::failure(
        result::FolderOntoFile,
        QCoreApplication::translate("Shell",
                                    "Cannot copy the folder \"%1\" to \"%2\": a file with that name already exists.")
            .arg(nativepath::decode(source), nativepath::decode(destination)));
}

Outcome fileOntoFolder(const std::string &source, const std::string &destination)
{
    return Outcome::failure(
        result::FileOntoFolder,
        QCoreApplication::translate("Shell",
                                    "Cannot copy the file \"%1\" to \"%2\": a folder with that name already exists.")
            .arg(nativepath::decode(source), nativepath::decode(destination)));
}

Outcome linkAtDestination(const std::string &destination)
{
    // Shares code 5 with a real permission error; only the text names the link as the cause.
    return Outcome::failure(
        result::AccessDenied,
        QCoreApplication::translate("Shell", "Cannot copy to \"%1\": it is a link, which a copy neither replaces nor "
                                             "writes through.")
            .arg(nativepath::decode(destination)));
}

Outcome destinationMoved(const std::string &folder)
{
    return Outcome::failure(
        result::AccessDenied,
        QCoreApplication::translate("Shell", "Cannot copy to \"%1\": the folder was moved or replaced by a link "
                                             "while the copy ran.")
            .arg(nativepath::decode(folder)));
}

Outcome destinationReplaced(const std::string &folder)
{
    return Outcome::failure(
        result::AccessDenied,
        QCoreApplication::translate("Shell", "Cannot copy to \"%1\": the folder was replaced while the copy was "
                                             "prepared.")
            .arg(nativepath::decode(folder)));
}

Outcome noPaths(const QString &what)
{
    // `what` is inserted as given, so the caller supplies it already worded for the user.
    return Outcome::failure(result::InvalidFiles, QCoreApplication::translate("Shell", "No %1 was given.").arg(what));
}

Outcome destinationCount(qsizetype destinations, qsizetype sources)
{
    // Chained arg() calls fill the lowest marker first, and plain numbers bring in no new markers:
    // 2 and 3 give "2 destinations were given for 3 sources".
    return Outcome::failure(
        result::DestinationCount,
        QCoreApplication::translate("Shell", "Cannot copy: %1 destinations were given for %2 sources.")
            .arg(destinations)
            .arg(sources));
}

} // namespace quenlo::shell
