#pragma once

#include "shellcalls.h"

#include <QString>

// MyUnit: the program's three shell routines. They raise nothing and show nothing themselves;
// the shell layer shows its own progress and error windows.
namespace quenlo {

using shell::WindowHandle;

// Src and Dst are path lists ("a;b"). True exactly when the shell returns 0.
bool CopyFiles(WindowHandle Handle, const QString &Src, const QString &Dst, bool RenameOnCollision, bool Confirm);
// The same, with every destination below the folder Root: below it nothing is reached through a
// link, and a link put there while the copy runs makes it fail (Linux; Windows copies by path).
bool CopyFilesBelow(WindowHandle Handle, const QString &Root, const QString &Src, const QString &Dst,
                    bool RenameOnCollision, bool Confirm);
bool DeleteFiles(WindowHandle Handle, const QString &Files, bool ToRecycle, bool Confirm);
// Opens FileName with the desktop's default application; above 32 on success.
int ExecuteFile(const QString &FileName, const QString &Params);

// The records the routines hand to the shell, built without calling it.
shell::FileOperation copyOperation(WindowHandle Handle, const QString &Src, const QString &Dst, bool RenameOnCollision,
                                   bool Confirm);
shell::FileOperation deleteOperation(WindowHandle Handle, const QString &Files, bool ToRecycle, bool Confirm);
shell::ExecuteRequest executeRequest(const QString &FileName, const QString &Params);

} // namespace quenlo
