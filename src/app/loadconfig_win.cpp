// quenlo.exe's load-configuration directory. GNU ld does not point the PE header at one, so it
// lives in a section of its own, .lcfg, which launcher/tools/peloadconfig.cpp enters in the header
// after the link. What it adds: the DLLs that system DLLs themselves import are looked for in
// System32 only (DependentLoadFlags), never beside quenlo.exe.
#include <windows.h>

namespace {

// IMAGE_LOAD_CONFIG_DIRECTORY64 up to SEHandlerCount, the part that holds DependentLoadFlags.
struct LoadConfig64 {
    DWORD size = 112;
    DWORD timeDateStamp = 0;
    WORD majorVersion = 0, minorVersion = 0;
    DWORD globalFlagsClear = 0, globalFlagsSet = 0, criticalSectionDefaultTimeout = 0;
    ULONGLONG deCommitFreeBlockThreshold = 0, deCommitTotalFreeThreshold = 0, lockPrefixTable = 0,
              maximumAllocationSize = 0, virtualMemoryThreshold = 0, processAffinityMask = 0;
    DWORD processHeapFlags = 0;
    WORD csdVersion = 0;
    WORD dependentLoadFlags = 0x0800; // LOAD_LIBRARY_SEARCH_SYSTEM32
    ULONGLONG editList = 0, securityCookie = 0, seHandlerTable = 0, seHandlerCount = 0;
};
static_assert(sizeof(LoadConfig64) == 112, "the size field says 112");
static_assert(offsetof(LoadConfig64, dependentLoadFlags) == 0x4e, "where Windows reads it");

} // namespace

extern "C" {
__attribute__((section(".lcfg"), used)) const LoadConfig64 quenloLoadConfig{};
}

// The linker's garbage collection keeps what a constructor refers to.
__attribute__((constructor(102))) static void keepLoadConfig()
{
    asm volatile("" : : "r"(&quenloLoadConfig));
}
