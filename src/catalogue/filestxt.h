#pragma once

#include "catalogue/core/filestxtcore.h"
#include "catalogue/core/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The catalogue file Files.txt: one line per entry in pre-order, one TAB per depth level,
// CR LF after every line, entry texts as Windows-1251 bytes.
namespace quenlo::filestxt {

// One entry of a catalogue in pre-order: a depth never more than one below the entry before.
struct Line {
    int depth = 0;
    QString text;
    friend bool operator==(const Line &, const Line &) = default;
};
using Lines = std::vector<Line>;

struct LevelError {
    qsizetype level = 0; // leading TABs and SPACEs of the line
    QString text;        // the line without them
    QString message;     // "Invalid level (%d) for item "%s"", as the launcher words it too

    static LevelError from(const core::LevelError &error);
};

using core::Encoding;

// How a file was read, besides its entries.
struct Reading {
    Encoding encoding = Encoding::Cp1251;
    bool decodedWhole = true;             // false: bytes its encoding does not allow, read as U+FFFD
    std::optional<LevelError> levelError; // the line at which reading stopped
    QStringList unstorable;               // entries Windows-1251 cannot hold, in file order
    // Read as what it is and whole: what the catalogue holds is what the file says.
    bool faithful() const { return decodedWhole && !levelError; }
};

struct Parsed : Reading {
    Lines lines; // what was read before any level error
};

// Reads a file's bytes in the encoding they are in (core/textencoding.h): everything from the
// first NUL on is ignored; a line ends at CR, LF or the end; one CR and then one LF are skipped
// after it; leading TABs and SPACEs give the level.
Parsed parse(QByteArrayView bytes);
// The same, handing each entry over as it is read instead of collecting them; `unstorable` is
// left empty.
Reading parse(QByteArrayView bytes, const std::function<void(int depth, QString &&text)> &add);

// An entry's UTF-8 bytes as text, a U+FEFF at its start kept (QString::fromUtf8 drops it, and the
// text could then begin with a blank).
QString fromUtf8(std::string_view text);

// "UTF-8", "UTF-16", for what the user is told.
QString encodingText(Encoding encoding);

} // namespace quenlo::filestxt
