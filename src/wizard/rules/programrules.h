#pragma once

#include <QString>

// Where an added program goes, and what its catalogue record says. No widgets.
namespace quenlo {

enum class PathStyle { Native, Windows };

// The name of the folder that holds the file the path names: its last name, cut short at the
// first ".exe" (lower case) inside it.
QString ProgramFolderName(const QString &path, PathStyle style = PathStyle::Native);

// What Add is given, as the fields hold it.
struct ProgramInput {
    QString targetDir;
    QString fileDir;
    QString name;
    QString category;
    bool singleFile = false;
};

// The copy of one Add: native source and destination paths.
struct ProgramCopy {
    QString source;
    QString destination;
};

ProgramCopy programCopy(const ProgramInput &input);
QString categoryFolder(const ProgramInput &input);
// The folder Add copies into below the category: Name in single-file mode, else the folder
// named after the program's folder. Empty when that name is empty (the category itself).
QString programFolder(const ProgramInput &input);

// The field whose text would make Add copy anywhere but into one category folder and one
// program folder inside the target folder, or none.
QString fieldLeavingTheTarget(const ProgramInput &input);

// A path whose names did not read as UTF-8 (they show U+FFFD) names another path than the one
// on disk, unless it is really there.
bool nameLostInDecoding(const QString &path);

// The path entry: a disc path relative to the target folder, always joined with "\".
QString pathEntry(const ProgramInput &input);

// The create-mode check: the path's root exists; an empty or relative path has none. On
// Windows the root is the drive's, "C:\\" (targetroot_win.cpp).
bool targetRootExists(const QString &path);

} // namespace quenlo
