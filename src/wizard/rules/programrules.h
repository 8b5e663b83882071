#pragma once

#include "discnames/discnames.h"
#include "discnames/samename.h"

#include <QString>
#include <QStringList>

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
    // The program folder as it is already spelt in the category folder, when it differs from
    // the typed or derived name only in letter case; empty otherwise.
    QString programFolderOnDisk;
};

// The copy of one Add: native source and destination paths.
struct ProgramCopy {
    QString source;
    QString destination;
};

ProgramCopy programCopy(const ProgramInput &input);
QString categoryFolder(const ProgramInput &input);
// The folder Add copies into below the category: Name in single-file mode, else the folder
// named after the program's folder, in NFC unless the disk already spells it. Empty when that
// name is empty (the category itself).
QString programFolder(const ProgramInput &input);
// The name of the chosen file as the record holds it and the disc gets it: in NFC.
QString recordedFileName(const ProgramInput &input);

// A name of Add's path entry that a Windows disc cannot hold (the launcher would refuse the
// entry), with the field it comes from; field is empty when every name is fine. Empty names
// (no category, a file in a drive's root) are Add's own cases and pass.
struct NameProblem {
    QString field;
    QString name;
    QString rule; // what is wrong with it
};
NameProblem discNameProblem(const ProgramInput &input);
// The rule a name breaks, as the messages say it.
QString nameRule(discnames::NameFault fault);

// The field whose text this file system cannot take as one folder's name (too long in bytes,
// not encodable), or that would lead out of the target folder; none when all is well.
QString fieldLeavingTheTarget(const ProgramInput &input);

// Windows ignores letter case: the name among `existing` that is `typed` but for case (the exact
// one first), else `typed` itself. Unicode forms are one name too.
using discnames::spellingAmong;

// A path whose names did not read as UTF-8 (they show U+FFFD) names another path than the one
// on disk, unless it is really there.
bool nameLostInDecoding(const QString &path);

// The path entry: a disc path relative to the target folder, always joined with "\".
QString pathEntry(const ProgramInput &input);

// The create-mode check: the path's root exists; an empty or relative path has none. On
// Windows the root is the drive's, "C:\\" (targetroot_win.cpp).
bool targetRootExists(const QString &path);

} // namespace quenlo
