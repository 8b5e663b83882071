#include "dpi.h"

#include "systemdlls.h"

#include <initializer_list>

namespace quenlo::launcher::dpi {
namespace {

template <class Fn>
Fn load(const wchar_t *module, const char *name)
{
    return systemFunction<Fn>(module, name);
}

} // namespace

void becomeAware()
{
    using ContextFn = BOOL(WINAPI *)(HANDLE);
    using AwarenessFn = HRESULT(WINAPI *)(int);
    using AwareFn = BOOL(WINAPI *)();
    // Windows 10 1703: per monitor, version 2 (-4); 1607: per monitor (-3), as shcore's below,
    // without loading shcore. Refused as already set (wine sets it), shcore would be refused too.
    if (const auto fn = load<ContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext"))
        for (const INT_PTR context : {-4, -3})
            if (fn(reinterpret_cast<HANDLE>(context)) || GetLastError() == ERROR_ACCESS_DENIED)
                return;
    // Windows 8.1: per monitor (2).
    if (const auto fn = load<AwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness"))
        if (SUCCEEDED(fn(2)))
            return;
    // Vista: the system DPI.
    if (const auto fn = load<AwareFn>(L"user32.dll", "SetProcessDPIAware"))
        fn();
}

UINT of(HWND window)
{
    using DpiFn = UINT(WINAPI *)(HWND);
    static const auto fn = load<DpiFn>(L"user32.dll", "GetDpiForWindow");
    // A result of 0 means the window was not valid; the screen's DPI serves then.
    if (fn && window)
        if (const UINT d = fn(window))
            return d;
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d > 0 ? UINT(d) : 96;
}

} // namespace quenlo::launcher::dpi
