#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// Path rules in two styles, as ntpath and posixpath: the Windows style for the catalogue's
// disc paths ("\" and ":" delimit), the native style for the disk ("/" delimits; in the
// Windows build "\" too, as a typed path has it, and "C:\" is a root).
namespace quenlo::winpath {

// Up to the last "\" or ":"; that "\" is dropped unless it follows "\" or ":" or starts the
// text, so a drive root keeps its backslash. Empty when there is no delimiter.
QString folderPart(const QString &path);
// The text after the last "\" or ":".
QString fileName(const QString &path);
// Up to and including the last "\" or ":".
QString directoryWithDelimiter(const QString &path);
// Disc path to native path: every "\" becomes "/".
QString withSlashes(const QString &path);
// The drive root a path begins with, "C:\" for "C:\Disc" or "c:/Disc"; empty for anything
// else: a share ("\\server\share"), a path relative to a drive's current folder ("C:Disc"),
// a device path ("\\?\C:\") or a relative one.
QString driveRoot(const QString &path);

} // namespace quenlo::winpath

// The engines hold paths as bytes (names on disk need not be UTF-8), hence the std::string forms.
namespace quenlo::nativepath {

// A path between the text the user reads and the bytes the disk holds, in the file system's
// encoding: the one place where the two meet. UTF-8 in the Windows build, whose backends widen
// it for the W calls (paths_win.cpp).
std::string encode(const QString &path);
QString decode(std::string_view path);

QString folderPart(const QString &path);
QString fileName(const QString &path);
std::string fileName(const std::string &path);
QString directoryWithDelimiter(const QString &path);
// A folder that is its own folder part: "/", and "C:\" or "\" on Windows.
bool isRoot(const QString &folder);

// "folder/name", and "/name" in the root. Otherwise plain concatenation: "a/" and "x" give
// "a//x", as the path rules join.
QString join(const QString &folder, const QString &name);
std::string join(const std::string &folder, std::string_view name);

// The folder that holds `path` (given without trailing slashes): "a/b" -> "a", "/a" -> "/",
// "a" -> ".".
QString parent(const QString &path);
std::string parent(const std::string &path);

// "a/b//" is "a/b"; "/" stays "/".
std::string withoutTrailingSlashes(std::string path);

// By text alone, so both paths must be clean (and links resolved, where that matters):
// `path` lies below `folder`; or is `folder` itself, for isAtOrInside.
bool isInside(QStringView path, QStringView folder);
bool isAtOrInside(QStringView path, QStringView folder);
bool isAtOrInside(std::string_view path, std::string_view folder);

// The names along the path: "/a//b/" -> {"a", "b"}.
QStringList components(const QString &path);

} // namespace quenlo::nativepath
