/*
 * Drains libisofs' message queue into a list; obtaining a message removes it, so discard() clears
 * old ones by calling take() and dropping the result.
 */
#include "isomessages.h"

#include <libisofs/libisofs.h>

namespace quenlo::disc::isomessages {

void discard()
{
    take();
}

QStringList take()
{
    QStringList problems;
    char text[ISO_MSGS_MESSAGE_LEN] = {};
    char severity[80] = {};
    int error = 0;
    int id = 0;
    while (iso_obtain_msgs(const_cast<char *>("SORRY"), &error, &id, text, severity) > 0)
        problems << QString::fromLocal8Bit(text);
    return problems;
}

} // namespace quenlo::disc::isomessages
