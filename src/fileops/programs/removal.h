#pragma once

#include <QString>
#include <QStringList>

// Removing a program's folder as Delete does: found from its path entry by the one rule of names
// (letter case and Unicode form as Windows would not tell apart), confined to the target folder,
// and deleted by the shell with its own windows.
namespace quenlo::programs {

struct FilesRemoval {
    enum class Result {
        Removed,    // deleted, the folder that held it too when it was left empty
        NotDeleted, // the shell could not delete it all (its window has said why)
        Missing,    // not there (the shell's window has said so): nothing left to delete
        Unreached,  // the way to it could not be opened (the shell's window has said so)
        Refused,    // the entry names no folder of this program's own inside the target folder
        Ambiguous,  // more than one folder on the way answers to the entry's name
    };
    Result result = Result::Refused;
    QString ambiguous; // for Ambiguous: the names on disk that answer, joined by ", "
    // The target folder may have changed: it must be counted again.
    bool recount() const
    {
        return result == Result::Removed || result == Result::NotDeleted || result == Result::Missing;
    }
    // The record stays while its files may still be there, for another try.
    bool keepEntry() const
    {
        return result == Result::NotDeleted || result == Result::Unreached || result == Result::Ambiguous;
    }
};

// `otherEntries`: the path entries of the catalogue's other program records, whose folders stay.
FilesRemoval removeProgramFiles(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries);

} // namespace quenlo::programs
