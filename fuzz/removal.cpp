// Removing a program with its files, from a Files.txt anyone may have written: in a sandbox
// with other programs, links inside the target folder and leading out, and a folder outside,
// nothing but the chosen program's own folder (and its category folder, once empty) may change.
// Input: the first byte chooses the program record, the rest is the Files.txt.
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/desktopshell.h"
#include "fileops/shell/prompts.h"

#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace quenlo;
namespace stdfs = std::filesystem;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class SilentPrompts : public shell::Prompts {
public:
    shell::ReplaceAnswer confirmReplace(const QString &) override { return shell::ReplaceAnswer::CancelAll; }
    bool confirmDelete(const QStringList &, bool) override { return false; }
    void showError(const QString &) override {}
};

// One folder for the whole run, removed when the process ends normally.
struct Sandbox {
    stdfs::path root;
    Sandbox()
    {
        std::string pattern = (stdfs::temp_directory_path() / "quenlo-removal-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        root = pattern;
    }
    ~Sandbox()
    {
        std::error_code ec;
        stdfs::remove_all(root, ec);
    }
};

const stdfs::path &sandbox()
{
    static const Sandbox box;
    return box.root;
}

void writeFile(const stdfs::path &path, const std::string &text)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The target folder T and the folders beside it.
void build(const stdfs::path &s)
{
    stdfs::remove_all(s);
    const stdfs::path t = s / "T";
    writeFile(s / "Outside/Victim/deep/f.txt", "deep");
    writeFile(s / "Outside/Victim/Prog/important.txt", "precious");
    writeFile(t / "Games/Chess/chess.exe", "chess");
    writeFile(t / "Games/Chess/sub/s.txt", "sub");
    writeFile(t / "Games/Editor/editor.exe", "editor");
    writeFile(t / "Games/F", "a file, not a folder");
    writeFile(t / "Tools/Calc/calc.exe", "calc");
    writeFile(t / "Cat/Prog/x.exe", "x");
    writeFile(t / "Cat/Nope/Prog/y.exe", "y");
    writeFile(t / "top.bin", "top");
    stdfs::create_directory_symlink(s / "Outside/Victim/deep", t / "Cat/L");
    stdfs::create_directory_symlink(t / "Games", t / "Cat/G");
    stdfs::create_directory_symlink(t, t / "Cat/D");
    stdfs::create_directory_symlink("../Outside", t / "Up");
    stdfs::create_directory_symlink(s, t / "Games/Back");
}

// Every path below `s` with what it is, links not followed.
std::map<std::string, std::string> snapshot(const stdfs::path &s)
{
    std::map<std::string, std::string> seen;
    for (auto it = stdfs::recursive_directory_iterator(s); it != stdfs::recursive_directory_iterator(); ++it) {
        const stdfs::path &p = it->path();
        std::string what;
        if (it->is_symlink()) {
            what = "link " + stdfs::read_symlink(p).string();
        } else if (it->is_directory()) {
            what = "folder";
        } else {
            std::ifstream in(p, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            what = "file " + bytes.str();
        }
        seen[p.string()] = what;
    }
    return seen;
}

bool below(const std::string &path, const std::string &folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    Catalogue catalogue;
    try {
        catalogue.loadBytes(QByteArrayView(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)));
    } catch (const RuntimeError &) {
        // a level error keeps what was read before it
    }
    QStringList entries;
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        const QModelIndex program = catalogue.index(row, 0);
        if (catalogue.rowCount(program) > 0)
            entries << catalogue.text(catalogue.index(0, 0, program));
    }
    if (entries.isEmpty())
        return 0;
    const qsizetype chosen = data[0] % entries.size();
    const QString entry = entries[chosen];
    QStringList others = entries;
    others.removeAt(chosen);

    const stdfs::path s = sandbox();
    build(s);
    const std::string target = (s / "T").string();
    const auto before = snapshot(s);
    // Independently of the rule: the real folders of the other records inside the target.
    std::vector<std::string> protectedFolders;
    for (const QString &other : others) {
        const QString text = QString::fromStdString(target) + u'/' + QString(other).replace(u'\\', u'/');
        std::error_code ec;
        const stdfs::path real = stdfs::canonical(text.left(text.lastIndexOf(u'/')).toStdString(), ec);
        // A file where a record's folder should be is no program's folder.
        if (!ec && below(real.string(), target) && stdfs::is_directory(real, ec))
            protectedFolders.push_back(real.string());
    }

    SilentPrompts prompts;
    shell::DesktopShell desktop(prompts, [](const QUrl &) { return false; });
    confined::RemovalPlan plan = confined::planRemoval(QString::fromStdString(target), entry, others);
    if (plan.allowed()) {
        confined::removeProgramFolder(plan,
                                      [&](int parentFd, int folderFd, const std::string &name, const std::string &path) {
                                          shell::OpenedFolderDelete request;
                                          request.parentFd = parentFd;
                                          request.folderFd = folderFd;
                                          request.name = name;
                                          request.path = path;
                                          return desktop.deleteOpenedFolder(request) == 0;
                                      });
    }

    const auto after = snapshot(s);
    const std::string program = plan.programPath;
    if (plan.allowed()) {
        // A real folder strictly inside the target, reached without a link, no other's folder.
        std::error_code ec;
        check(below(program, target));
        check(before.count(program) && before.at(program) == "folder");
        for (const std::string &other : protectedFolders)
            check(other != program && !below(other, program) && !below(program, other));
    }
    const std::string category = program.substr(0, program.find_last_of('/'));
    for (const auto &[path, what] : before) {
        const bool mayGo =
            plan.allowed() && (path == program || below(path, program) || (path == category && category != target));
        if (mayGo)
            continue;
        const auto now = after.find(path);
        check(now != after.end() && now->second == what);
    }
    for (const auto &[path, what] : after)
        check(before.count(path) == 1);
    if (plan.allowed())
        check(!after.count(program));
    return 0;
}
