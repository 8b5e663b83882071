#pragma once

// The texts of an executable's version resource (VS_VERSIONINFO), read from its raw bytes. The
// bytes come from a file on the disc, so every length in them is checked. Plain C++.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::launcher {

struct VersionTexts {
    std::wstring description; // FileDescription, else ProductName
    std::wstring company;     // CompanyName
    std::wstring version;     // FileVersion, else ProductVersion, else the fixed numbers
    std::wstring copyright;   // LegalCopyright
    bool empty() const { return description.empty() && company.empty() && version.empty() && copyright.empty(); }
};

// Tables are taken in the order of the resource's own translation table, then by the same
// language in another code page, then neutral, then U.S. English, then the first there is.
VersionTexts readVersionTexts(std::string_view resource);

} // namespace quenlo::launcher
