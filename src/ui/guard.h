#pragma once

#include "base/error.h"
#include "messagebox.h"

#include <exception>
#include <utility>

namespace quenlo {

// Runs an event handler; an error it raises ends it and goes to the error display, so no
// exception ever crosses the event loop. Returns false when the handler was ended by an error.
template <typename Handler>
bool guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const RuntimeError &error) {
        ShowErrorDisplay(error.message());
    } catch (const std::bad_alloc &) {
        ShowErrorDisplay(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        ShowErrorDisplay(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorDisplay(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace quenlo
