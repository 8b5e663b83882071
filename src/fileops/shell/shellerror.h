#pragma once

#include <QString>
#include <string>

// What a shell operation ends with: SHFileOperationA's return code, the text of the error window
// (English, with the system's reason) and whether some of the work was left undone.
namespace quenlo::shell {

namespace result {
inline constexpr int Success = 0;
inline constexpr int InvalidFunction = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32;
inline constexpr int FileExists = 80;
inline constexpr int DiskFull = 112;
inline constexpr int FilenameTooLong = 206;
inline constexpr int Cancelled = 1223;
// The shell's own codes.
inline constexpr int SameFile = 0x71;
inline constexpr int RootFolder = 0x74;
inline constexpr int DestinationInsideSource = 0x76;
inline constexpr int DestinationCount = 0x7A;
inline constexpr int InvalidFiles = 0x7C;
inline constexpr int FolderOntoFile = 0x7E;
inline constexpr int FileOntoFolder = 0x80;
inline constexpr int Unknown = 0x402;
} // namespace result

int resultForErrno(int err);

struct Outcome {
    int code = result::Success;
    QString message; // shown in the error window when not empty
    bool aborted = false;

    bool failed() const { return code != result::Success; }
    static Outcome failure(int code, QString message) { return {code, std::move(message), true}; }
    static Outcome cancelled() { return {result::Cancelled, QString(), true}; }
};

// Failures with errno, the reason being the system's text.
Outcome readFailure(const std::string &source, int err);
Outcome writeFailure(const std::string &destination, int err);
Outcome contentFailure(const std::string &source, const std::string &destination, int err);
Outcome folderFailure(const std::string &folder, int err);
Outcome deleteFailure(const std::string &path, int err);

} // namespace quenlo::shell

namespace quenlo::shell {

// Refusals of the copy engine, before anything is written.
Outcome notFileOrFolder(const std::string &path);
Outcome destinationInsideSource(const std::string &source, const std::string &destination);
Outcome sameFile(const std::string &path);
Outcome folderOntoFile(const std::string &source, const std::string &destination);
Outcome fileOntoFolder(const std::string &source, const std::string &destination);
// A link where the copy would write: never replaced, never written through.
Outcome linkAtDestination(const std::string &destination);
Outcome destinationReplaced(const std::string &folder);
// Moved away, or a link put on its way, while the copy ran.
Outcome destinationMoved(const std::string &folder);
Outcome noPaths(const QString &what);
Outcome destinationCount(qsizetype destinations, qsizetype sources);

} // namespace quenlo::shell
