#pragma once

#include <QString>

namespace quenlo {

// A system message as FormatMessageW gives it with its inserts left in: the first insert gets
// `path`, the others nothing, and the other escapes become what they stand for.
QString fillMessageInserts(const QString &text, const QString &path);

} // namespace quenlo
