#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace quenlo {

// A signed 32-bit integer as the run-time library reads one: leading spaces (code 32 only),
// one sign, decimal digits or "$"/"x"/"X"/"0x"/"0X" and hex digits, nothing after. Hex values
// from 80000000 are two's complement. nullopt for anything else.
std::optional<std::int32_t> TryStrToInt(QStringView text);

// As TryStrToInt; raises "'%s' is not a valid integer value" for an invalid text.
std::int32_t StrToInt(const QString &text);

} // namespace quenlo
