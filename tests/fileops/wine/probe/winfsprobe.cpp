// One command per run, its answer on one line:
//   size <folder> <threads>          the byte total
//   walk <root> [names...]           how far the confined walk got
//   remove <root> <names...>         the walk, then the folder reached deleted through its handles,
//                                    then the folder above it removed when empty (level 2 and down)
//   same <path> <path>               whether the two reach one folder
//   parent <path>                    the physical parent's path
//   reparse <path>                   the first reparse point at or below it, or "none"
#include "fileops/confined/confinedwalk.h"
#include "fileops/shell/destinationcheck_win.h"
#include "fileops/shell/openedremoval_win.h"
#include "fileops/space/folderwalk_win.h"
#include "base/winhandles.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace quenlo;

namespace {

const char *stopName(confined::Walk::Stop stop)
{
    switch (stop) {
    case confined::Walk::Stop::Reached:
        return "reached";
    case confined::Walk::Stop::Missing:
        return "missing";
    case confined::Walk::Stop::Link:
        return "link";
    case confined::Walk::Stop::NotFolder:
        return "notfolder";
    case confined::Walk::Stop::Failed:
        return "failed";
    }
    return "?";
}

void answer(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(win::narrow(argv[i]));
    if (args.empty())
        return 2;
    const std::string &command = args[0];
    if (command == "size" && args.size() == 3) {
        answer(std::to_string(win::countFolder(win::widen(args[1]), nullptr, std::stoi(args[2]))));
        return 0;
    }
    if ((command == "walk" || command == "remove") && args.size() >= 2) {
        const std::vector<std::string> names(args.begin() + 2, args.end());
        const confined::Walk walk = confined::Walk::down(args[1], names);
        if (command == "walk" || !walk.reached() || walk.levels() < 2) {
            answer(std::string(stopName(walk.stop())) + " " + std::to_string(walk.levels()) + " " + walk.stopPath());
            return 0;
        }
        const size_t level = walk.levels() - 1;
        const shell::win::RemovalResult result =
            shell::win::removeOpenedFolder(walk.fd(level - 1), walk.fd(level), walk.name(level), walk.path(level));
        if (!result.ok()) {
            answer("failed " + std::to_string(result.error) + " " + result.path);
            return 0;
        }
        const bool above = level >= 2 && walk.removeIfEmpty(level - 1);
        answer(above ? "removed both" : "removed");
        return 0;
    }
    if (command == "same" && args.size() == 3) {
        const auto a = confined::folderAt(args[1]), b = confined::folderAt(args[2]);
        answer(!a || !b ? "none" : *a == *b ? "same" : "different");
        return 0;
    }
    if (command == "reparse" && args.size() == 2) {
        const std::string found = shell::win::reparsePointAtOrBelow(args[1]);
        answer(found.empty() ? "none" : found);
        return 0;
    }
    if (command == "parent" && args.size() == 2) {
        answer(confined::physicalParent(args[1]));
        return 0;
    }
    return 2;
}
