#pragma once

#include <QByteArray>

namespace quenlo {

// `name` is a temporary file of a write of `base`: "." + base + "." + a base-36 number.
bool isTempOf(const char *name, const QByteArray &base);

} // namespace quenlo
