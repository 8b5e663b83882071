// The executable's load-configuration directory. GNU ld does not point the PE header at one, so
// it lives in a section of its own, .lcfg, and tools/peloadconfig.cpp fills in the header entry
// after the link. mingw makes neither SafeSEH tables nor CFG: the directory is the XP-era one.
#include "loadconfig.h"

#include <windows.h>

namespace {

// The layout Windows XP knows: up to SEHandlerCount.
struct LoadConfig32 {
    DWORD size = 72;
    DWORD timeDateStamp = 0;
    WORD majorVersion = 0, minorVersion = 0;
    DWORD globalFlagsClear = 0, globalFlagsSet = 0, criticalSectionDefaultTimeout = 0, deCommitFreeBlockThreshold = 0,
          deCommitTotalFreeThreshold = 0, lockPrefixTable = 0, maximumAllocationSize = 0, virtualMemoryThreshold = 0,
          processHeapFlags = 0, processAffinityMask = 0;
    WORD csdVersion = 0, reserved1 = 0;
    DWORD editList = 0, securityCookie = 0, seHandlerTable = 0, seHandlerCount = 0;
};
static_assert(sizeof(LoadConfig32) == 72, "the size field says 72");

} // namespace

extern "C" {
__attribute__((section(".lcfg"), used)) const LoadConfig32 quenloLoadConfig{};
}

namespace quenlo::launcher {

// Referred to from main(), so the linker's garbage collection keeps the section.
const void *loadConfig()
{
    return &quenloLoadConfig;
}

} // namespace quenlo::launcher
