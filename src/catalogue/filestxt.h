#pragma once

#include "catalogue/core/filestxtcore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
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

struct Parsed {
    Lines lines;                          // what was read before any level error
    std::optional<LevelError> levelError; // the line at which reading stopped
};

// Reads a file's bytes: everything from the first NUL on is ignored; a line ends at CR, LF or
// the end; one CR and then one LF are skipped after it; leading TABs and SPACEs give the level.
Parsed parse(QByteArrayView bytes);
// The same, handing each entry over as it is read instead of collecting them.
std::optional<LevelError> parse(QByteArrayView bytes, const std::function<void(int depth, QString &&text)> &add);

} // namespace quenlo::filestxt
