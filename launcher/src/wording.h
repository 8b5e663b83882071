#pragma once

// Rules for the texts the launcher shows and searches. Plain C++.

#include <string>
#include <string_view>

namespace quenlo::launcher {

// A name or a query as the search compares it, from its lower case: "ё" is read as "е", as
// Russian writing mostly leaves the dots out.
std::wstring searchForm(std::wstring lowered);

// A system message taken with its inserts left as they are ("%1 is not a valid Win32
// application"): each "%1" to "%99", with its "!format!" if any, becomes `insert`; "%%" a "%".
std::wstring withInserts(std::wstring_view text, std::wstring_view insert);

} // namespace quenlo::launcher
