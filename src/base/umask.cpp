/*
 * Finds the umask by scanning the process's status lines in /proc for its entry.
 */
#include "umask.h"

#include <exception>
#include <fstream>
#include <string>

namespace quenlo {

mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                // The digits are octal and stoul() skips the blank before them: "0022" gives 18.
                return mode_t(std::stoul(line.substr(6), nullptr, 8));
            } catch (const std::exception &) {
                break;
            }
        }
    }
    return 0777; // unknown: every copy sets its bits itself
}

} // namespace quenlo
