#pragma once

#include <QByteArrayView>
#include <QString>

namespace quenlo {

// Outcome of replacing a file whole. A failed write leaves the previous file as it was.
struct WriteOutcome {
    enum Stage { Done, Create, Write };
    Stage stage = Done;
    int error = 0; // errno of the failure
    bool ok() const { return stage == Done; }
};

// Writes `data` to a temporary file beside `path`, then renames it over `path`.
// An existing file without write permission is not replaced (EACCES at the Create stage).
// Temporary files of such a write left behind by a killed run ("." + name + "." + suffix) are
// removed from the folder at the next write of the same file.
WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data);

// The name of a temporary file that an interrupted write of one of the target folder's own
// files (Files.txt, AutoRun.inf) left behind: never a part of the disc.
bool isStaleSaveTemp(const char *name);

} // namespace quenlo
