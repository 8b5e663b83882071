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
WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data);

} // namespace quenlo
