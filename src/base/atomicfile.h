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

// Writes `data` to a temporary file beside `path` (base/tempfile.h), then renames it over
// `path`. A link at `path` is followed: what it points at is replaced (the program's own files
// beside the executable, which the user may keep elsewhere). An existing file without write
// permission is not replaced (EACCES at the Create stage). Leftover temporaries of the same
// name are removed from that folder first.
WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data);

// The name of a temporary file of the Windows build's saves (see atomicfile_win.cpp).
bool isStaleSaveTemp(const char *name);

// The same for a file of the target folder, written by `name` in the open folder `folder`: a
// link at that name is replaced by the file, never followed, so nothing outside is touched.
WriteOutcome replaceFileAt(int folder, const QByteArray &name, QByteArrayView data);
// Opens the folder of `path` (links in it followed: it is the user's choice) and replaces the
// file at its last name as replaceFileAt does.
WriteOutcome replaceFileInFolder(const QString &path, QByteArrayView data);

} // namespace quenlo
