#pragma once

// Giving a finished temporary its name without replacing what may be there (Linux).
namespace quenlo::tempfile {

// Renames `from` to `to` in `folder` only where `to` is free: EEXIST otherwise, a link there
// included. File systems without RENAME_NOREPLACE or hard links (FUSE FAT and exFAT, some
// network shares, older kernels) get the same with a short race. 0 or errno.
int renameWithoutReplacing(int folder, const char *from, const char *to);

// Test seam: the landing calls fail with these errors (0: as the system answers), as they do
// where those calls are missing.
struct LandingFaults {
    int renameNoReplace = 0; // renameat2 with RENAME_NOREPLACE
    int link = 0;            // linkat
};
void setLandingFaults(LandingFaults faults);

} // namespace quenlo::tempfile
