#pragma once

// Letter case as Windows ignores it in file names: one upper-case form per UTF-16 unit of the
// Basic Multilingual Plane (Latin, Greek, Cyrillic and the rest), no locale, no expansion.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::discnames {

char16_t upperCase(char16_t c);
std::u16string upperCase(std::u16string_view name);
// "Игры" and "ИГРЫ" are one name in a folder.
bool sameName(std::u16string_view a, std::u16string_view b);

// Groups of names (indexes into `names`, in their order) that are one name when case is
// ignored; only groups of two or more, ordered by their first member.
std::vector<std::vector<std::size_t>> caseCollisions(const std::vector<std::u16string> &names);

} // namespace quenlo::discnames
