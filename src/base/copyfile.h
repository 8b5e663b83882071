#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo {

// What a copy that never replaces came to; true exactly when the copy was made.
struct FileCopyResult {
    enum class Outcome {
        Copied,
        Exists,   // the destination was there and stays
        NoSource, // the source does not exist
        Failed,   // reading or writing failed: `error` says why
    };
    Outcome outcome = Outcome::Failed;
    int error = 0; // errno
    explicit operator bool() const { return outcome == Outcome::Copied; }
};

// Copies a file to `name` in the open folder `folder` only where no file of that name exists;
// an existing destination is never replaced, but a link at that name is: the copy takes its
// place and nothing is written through it. The copy goes to a temporary file of the program's
// scheme and appears whole or not at all.
FileCopyResult copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name);

} // namespace quenlo
