#pragma once

#include <QStringList>

// The cases of FolderSize that hold on every platform, shared by the Linux count's test and
// the Windows count's test under wine.
namespace quenlo::testing {

// Fixture entries, relative to the folder: "a/b=123" a file of 123 bytes (sparse), "a/b/" a
// folder, "a/l@target" a link ("%ROOT%" and "%OUT%" stand for the two fixture folders). The
// outside folder holds "o" of 42 bytes.
void buildFolderSizeFixture(const QString &root, const QString &outside, const QStringList &entries);

enum class FolderSizeRows {
    All,
    WithoutSaveTemporaries, // the count is run without the program's rule for its temporaries
};

// Columns: entries (QStringList), bytes (quint64), mb (int).
void addFolderSizeRows(FolderSizeRows which);

} // namespace quenlo::testing
