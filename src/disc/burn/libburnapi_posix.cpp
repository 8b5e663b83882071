/*
 * Opens libburn at run time and fills the function table from it, all or nothing. loadLibBurn()
 * reports a failure in `problem`, while libburn() loads once and turns a failure into an exception
 * on each call.
 */
#include "libburnapi.h"

#include "burnmessages.h"
#include "disc/discimage.h"

#include <dlfcn.h>
#include <mutex>

namespace quenlo::disc {

LoadedLibBurn loadLibBurn(const char *file)
{
    LoadedLibBurn loaded;
    // RTLD_NOW makes unresolved symbols of the library itself fail here, not in the middle of a
    // burn.
    void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.problem = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    // A library that lacks one of the functions is not used at all.
    LibBurn functions;
// For disc_free this looks up "burn_disc_free"; the first null result closes the library and
// returns with `loaded.functions` still all null.
#define QUENLO_LIBBURN_RESOLVE(name)                                                                                   \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, "burn_" #name));                         \
    if (!functions.name) {                                                                                             \
        loaded.problem = QStringLiteral("в ней нет функции burn_" #name);                                              \
        dlclose(handle);                                                                                               \
        return loaded;                                                                                                 \
    }
    QUENLO_LIBBURN_FUNCTIONS(QUENLO_LIBBURN_RESOLVE)
#undef QUENLO_LIBBURN_RESOLVE
    // Kept open: libburn's threads and exit handler live as long as the process.
    loaded.functions = functions;
    return loaded;
}

const LibBurn &libburn()
{
    static std::once_flag once;
    static LoadedLibBurn loaded;
    // A failed load is kept too, so a library installed later is found only after a restart.
    std::call_once(once, [] { loaded = loadLibBurn(kLibBurnFile); });
    if (!loaded.problem.isEmpty())
        throw DiscError(texts::libraryMissing(QString::fromLatin1(kLibBurnFile), loaded.problem));
    return loaded.functions;
}

} // namespace quenlo::disc
