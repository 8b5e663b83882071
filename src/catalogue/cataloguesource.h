#pragma once

#include "filestxt.h"

#include <QString>
#include <optional>

namespace quenlo {

// Which Files.txt the catalogue was last loaded from and whether it came whole: a file read in
// part (bytes its encoding does not allow, a level error) or not at all is not written over
// without the user's word, and the folders it may name are not offered for deletion.
class CatalogueSource {
public:
    // After a load of `file`; `reading` is nullopt when it could not be read at all.
    void loaded(const QString &file, const std::optional<filestxt::Reading> &reading);
    // Whether the catalogue is what `file` says: it was read whole, or the catalogue came from
    // another file.
    bool readWhole(const QString &file) const;
    // Why writing the catalogue into `file` needs the user's word first, or nullopt when it
    // does not (another file, or the user has given it).
    std::optional<QString> overwriteQuestion(const QString &file) const;
    void overwriteAllowed() { m_allowed = true; }

private:
    bool isSource(const QString &file) const;

    QString m_file; // empty: nothing in doubt
    QString m_why;  // what was not read
    bool m_allowed = false;
};

// What the user is told once after loading a catalogue that was not in Windows-1251, did not
// decode whole, or holds entries Windows-1251 cannot; empty when there is nothing to tell.
QString readingNotice(const filestxt::Reading &reading);

} // namespace quenlo
