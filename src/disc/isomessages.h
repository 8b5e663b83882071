#pragma once

#include <QStringList>

// libisofs reports what goes wrong while it generates an image (a file that changed size or can
// no longer be read) only in its message queue; the stream itself carries on with zeros.
namespace quenlo::disc::isomessages {

void discard();
// The queued problems (severity SORRY and above), oldest first, in libisofs' words.
QStringList take();

} // namespace quenlo::disc::isomessages
