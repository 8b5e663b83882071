#pragma once

// The Windows build's backends report failures as errno values, as the rest of the program
// expects; this maps a Win32 error code onto the nearest one.
namespace quenlo {

int errnoFromWin32(unsigned long error);
// GetLastError() mapped.
int lastErrno();

} // namespace quenlo
