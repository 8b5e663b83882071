#pragma once

// The Windows build's backends report failures as errno values, as the rest of the program
// expects; this maps a Win32 error code onto the nearest one.
namespace quenlo {

int errnoFromWin32(unsigned long error);
// GetLastError() mapped.
int lastErrno();

// The Win32 error behind `err`, for the system's own description: the last one this thread
// mapped, while it mapped to `err` (so "path not found" stays that, not "file not found"), else
// the usual code of that errno (errno values from the C library).
unsigned long win32ErrorFor(int err);

} // namespace quenlo
