/*
 * Names the libburn functions in use once, in a list macro, and builds from it a table of function
 * pointers that is filled at run time. The list is applied here to declare the pointers and again
 * in the loader to look them up, so the two cannot drift apart. Callers go through the table, as
 * in libburn().disc_create(...), and never call a burn_ function directly, since that would make
 * the program need the library at link time. The libburn header is still needed to compile: it
 * supplies the types and signatures, and decltype takes those without referring to the functions
 * themselves.
 */
#pragma once

#include <libburn/libburn.h>

#include <QString>

namespace quenlo::disc {

// The libburn functions we call, without the "burn_" of their names.
#define QUENLO_LIBBURN_FUNCTIONS(X)                                                                                    \
    X(disc_add_session)                                                                                                \
    X(disc_available_space)                                                                                            \
    X(disc_create)                                                                                                     \
    X(disc_erasable)                                                                                                   \
    X(disc_erase)                                                                                                      \
    X(disc_free)                                                                                                       \
    X(disc_free_multi_caps)                                                                                            \
    X(disc_get_multi_caps)                                                                                             \
    X(disc_get_profile)                                                                                                \
    X(disc_get_status)                                                                                                 \
    X(disc_read_atip)                                                                                                  \
    X(disc_write)                                                                                                      \
    X(drive_cancel)                                                                                                    \
    X(drive_clear_whitelist)                                                                                           \
    X(drive_d_get_adr)                                                                                                 \
    X(drive_free_speedlist)                                                                                            \
    X(drive_get_drive_role)                                                                                            \
    X(drive_get_speedlist)                                                                                             \
    X(drive_get_start_end_lba)                                                                                         \
    X(drive_get_status)                                                                                                \
    X(drive_info_free)                                                                                                 \
    X(drive_re_assess)                                                                                                 \
    X(drive_release)                                                                                                   \
    X(drive_scan)                                                                                                      \
    X(drive_scan_and_grab)                                                                                             \
    X(drive_set_speed)                                                                                                 \
    X(drive_wrote_well)                                                                                                \
    X(file_source_new)                                                                                                 \
    X(finish)                                                                                                          \
    X(initialize)                                                                                                      \
    X(msgs_obtain)                                                                                                     \
    X(msgs_set_severities)                                                                                             \
    X(read_data)                                                                                                       \
    X(session_add_track)                                                                                               \
    X(session_create)                                                                                                  \
    X(session_free)                                                                                                    \
    X(source_free)                                                                                                     \
    X(text_to_sev)                                                                                                     \
    X(track_create)                                                                                                    \
    X(track_define_data)                                                                                               \
    X(track_free)                                                                                                      \
    X(track_set_source)                                                                                                \
    X(write_opts_auto_write_type)                                                                                      \
    X(write_opts_free)                                                                                                 \
    X(write_opts_new)                                                                                                  \
    X(write_opts_set_dvd_obs)                                                                                          \
    X(write_opts_set_multi)                                                                                            \
    X(write_opts_set_perform_opc)                                                                                      \
    X(write_opts_set_simulate)                                                                                         \
    X(write_opts_set_stdio_fsync)                                                                                      \
    X(write_opts_set_underrun_proof)

// libburn is loaded on first use, so the wizard starts without it and a system that lacks it
// still starts; the burn then says what is missing.
struct LibBurn {
// `name` is a member's name here, which parentheses would break.
#define QUENLO_LIBBURN_POINTER(name) decltype(&burn::burn_##name) name = nullptr; // NOLINT(bugprone-macro-parentheses)
    // Each name in the list becomes one member that starts as null and has the exact type of the
    // header's function: disc_free expands to `decltype(&burn::burn_disc_free) disc_free =
    // nullptr;`. To use another libburn function, add its name to the list without the prefix; the
    // member and its lookup follow from that. A name the header does not declare fails to compile
    // here. A name the header declares but the installed library lacks compiles, and then makes
    // the whole library count as unusable when it is loaded, so each addition can raise the
    // libburn release a user needs.
    QUENLO_LIBBURN_FUNCTIONS(QUENLO_LIBBURN_POINTER)
#undef QUENLO_LIBBURN_POINTER
};

// libburn's file name on this system.
inline constexpr const char *kLibBurnFile = "libburn.so.4";

// The outcome of one load, which is all or nothing: either `problem` is empty and each pointer is
// set, or `problem` holds a text and the pointers are all null, even those that were found before
// the first missing one. Loading reports failure through this struct and not by a DiscError, so a
// caller of loadLibBurn() has to look at `problem` before it calls anything. libburn() does that
// check itself, and its callers get either a complete table or the exception.
struct LoadedLibBurn {
    // Plain pointers without ownership: copying the table is cheap, and destroying a copy does not
    // unload the library. They stay valid after a successful load because the library is then left
    // open until the process ends. After a failed load they are null, and calling through one
    // would crash.
    LibBurn functions;
    // Why the library cannot be used; empty when every function was found.
    QString problem;
};
// Loads the library `file` and resolves every function; never closed again once it was used.
LoadedLibBurn loadLibBurn(const char *file);

// kLibBurnFile, loaded once (thread-safe); throws DiscError with a text for the user when it or
// one of its functions cannot be found.
const LibBurn &libburn();

} // namespace quenlo::disc
