#pragma once

// Starting a file of the disc the way its kind asks, never anything off the disc (Win32).

#include "discfiles.h"

#include <windows.h>

#include <string>

namespace quenlo::launcher {

// `file` is on the disc below `root` (locateOnDisc said Ok). Programs start by CreateProcessW in
// their own folder; a .lnk only when its target is on the disc and may be started itself;
// scripts and documents open through the shell, in their folder. Empty when it started, else
// the message that says why not.
std::wstring startOnDisc(HWND owner, const std::wstring &root, const Located &file);

// The system's text for an error code, without the trailing full stop; `insert` (the path the
// error is about) goes where the text has a place for one.
std::wstring systemMessage(DWORD error, const std::wstring &insert = {});

} // namespace quenlo::launcher
