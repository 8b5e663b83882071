// FolderSize on real folders: what counts, what is skipped, links, depth and odd paths.
#include "fileops/space/foldersize.h"
#include "fileops/space/usedspace.h"
#include "foldersizecases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quenlo;

namespace {

// Listing the folder opens a descriptor of its own, which is part of the result. That cancels out
// when two results are compared. QDir::System is needed for entries that lead to pipes and
// sockets.
int openDescriptors()
{
    return int(QDir(u"/proc/self/fd"_qs).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// The defaults are also the answer when no pipe could be made: not prepared, so the caller skips
// or fails instead of trusting a total.
struct ChildResult {
    bool prepared = false;
    quint64 total = 0;
};

// Counts `folder` in a child process after `prepare` has run there (dropping root, a chroot, a
// lower descriptor limit), so the test process itself stays as it was.
ChildResult countInChild(const std::function<bool()> &prepare, const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Exit code 2 is kept for a refused preparation, 3 for a total that was not written whole.
        // _exit leaves without flushing the output buffers copied from the parent, so no test log
        // is printed twice.
        if (!prepare())
            ::_exit(2);
        const quint64 total = FolderSize(QFile::decodeName(path));
        ::_exit(::write(pipeFds[1], &total, sizeof total) == sizeof total ? 0 : 3);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    // The parent has closed its write end by now, so a child that dies without an answer ends this
    // read with 0 bytes instead of blocking it.
    const bool got = ::read(pipeFds[0], &result.total, sizeof result.total) == sizeof result.total;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash still counts as prepared and leaves a warning: callers skip on a refused
    // preparation, and a crash must not pass for one.
    result.prepared = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    if (result.prepared && !(got && WIFEXITED(status) && WEXITSTATUS(status) == 0))
        qWarning("the child process failed, status %d", status);
    return result;
}

// Root reads every folder whatever its mode; an ordinary user is what the check needs.
bool dropRoot()
{
    if (::geteuid() != 0)
        return true;
    // The user goes last: after setuid the process no longer has the rights that setgroups and
    // setgid need.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

} // namespace

class TestFolderSize : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void pathForms();
    void unreadableFolderIsSkipped();
    void rootFolder();
    void deepTreeWithFewDescriptors();
    void wideTreeOnOneCpuAndOnMany();
};

void TestFolderSize::counts_data()
{
    testing::addFolderSizeRows(testing::FolderSizeRows::All);
}

void TestFolderSize::counts()
{
    QFETCH(QStringList, entries);
    QFETCH(quint64, bytes);
    QFETCH(int, mb);

    QTemporaryDir root, outside;
    QVERIFY(root.isValid() && outside.isValid());
    testing::buildFolderSizeFixture(outside.path(), QString(), {"o=42"});
    testing::buildFolderSizeFixture(root.path(), outside.path(), entries);

    // Taken after the fixture is built, so a difference at the end can come only from descriptors
    // the count left open.
    const int descriptors = openDescriptors();
    const quint64 total = FolderSize(root.path());
    QCOMPARE(total, bytes);
    QCOMPARE(MegabytesOf(total), mb);
    QCOMPARE(openDescriptors(), descriptors);
}

void TestFolderSize::pathForms()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    testing::buildFolderSizeFixture(root.path(), QString(), {"f=10", "d/g=20"});

    QCOMPARE(FolderSize(root.path()), quint64(30));
    QCOMPARE(FolderSize(root.path() + u'/'), quint64(30));
    QCOMPARE(FolderSize(root.path() + QStringLiteral("//d/")), quint64(20));
    // A path that leads to no folder gives 0 and no error. That goes for a missing name and for a
    // plain file, though "f" holds 10 bytes.
    QCOMPARE(FolderSize(root.path() + QStringLiteral("/missing")), quint64(0));
    QCOMPARE(FolderSize(root.path() + QStringLiteral("/f")), quint64(0));
    QCOMPARE(FolderSize(QString()), quint64(0));
}

void TestFolderSize::unreadableFolderIsSkipped()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    testing::buildFolderSizeFixture(root.path(), QString(), {"a=10", "locked/b=20", "locked/sub/c=30", "open/d=40"});
    const QByteArray rootName = QFile::encodeName(root.path());
    const QByteArray locked = QFile::encodeName(root.path() + QStringLiteral("/locked"));
    // QTemporaryDir makes its folder for the owner alone, so without this the unprivileged child
    // could not even enter the root.
    QVERIFY(::chmod(rootName.constData(), 0755) == 0);
    QVERIFY(::chmod(locked.constData(), 0) == 0);

    // Only a check that really cannot read the folder says anything.
    const auto prepare = [&] {
        // The order matters: access() asks for the real user, which dropRoot() has just changed.
        // Asked before that, root would be told it can read the locked folder.
        return dropRoot() && ::access(rootName.constData(), R_OK | X_OK) == 0 && ::access(locked.constData(), R_OK) != 0;
    };
    // Both counts run while the folder is locked. Its mode is put back before any check can
    // return, or QTemporaryDir could not remove the tree when run by an ordinary user.
    const ChildResult whole = countInChild(prepare, root.path());
    const ChildResult lockedOnly = countInChild(prepare, root.path() + QStringLiteral("/locked"));
    ::chmod(locked.constData(), 0755);
    if (!whole.prepared)
        QSKIP("no user here for whom the fixture is readable and the locked folder is not");
    QCOMPARE(whole.total, quint64(10 + 40));
    QCOMPARE(lockedOnly.total, quint64(0));
}

void TestFolderSize::rootFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The link "d/up" points to "/", which is the fixture only inside the chroot. There it leads
    // back to an ancestor, so the total stays 10 + 20.
    testing::buildFolderSizeFixture(root.path(), QString(), {"f=10", "d/g=20", "d/up@/"});
    const QByteArray rootName = QFile::encodeName(root.path());

    // chroot() leaves the current folder where it was, outside the new root, so chdir("/") has to
    // follow.
    const ChildResult result =
        countInChild([&] { return ::chroot(rootName.constData()) == 0 && ::chdir("/") == 0; }, u"/"_qs);
    if (!result.prepared)
        QSKIP("the file system root can be replaced by a fixture only with root rights");
    QCOMPARE(result.total, quint64(30));
}

void TestFolderSize::deepTreeWithFewDescriptors()
{
    // A chain 300 folders deep with a file of k bytes at level k; at level 150 a link to a
    // second chain beside it (counted twice: directly and through the link), at level 200 a
    // link back up to level 100.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString level = root.path();
    quint64 expected = 0;
    for (int k = 1; k <= 300; ++k) {
        level += u"/d";
        QVERIFY(QDir().mkpath(level));
        testing::buildFolderSizeFixture(level, QString(), {QStringLiteral("f=%1").arg(k)});
        expected += quint64(k);
        // The side chain does not exist yet; the link only stores its path, and the second loop
        // creates the folders.
        if (k == 150)
            testing::buildFolderSizeFixture(level, QString(), {u"side@"_qs + root.path() + QStringLiteral("/side")});
        if (k == 200)
            testing::buildFolderSizeFixture(level, QString(), {u"up@"_qs + QStringLiteral("../").repeated(100)});
    }
    QString side = root.path() + QStringLiteral("/side");
    for (int k = 1; k <= 200; ++k) {
        side += u"/e";
        QVERIFY(QDir().mkpath(side));
        testing::buildFolderSizeFixture(side, QString(), {u"f=1000"_qs});
        // Each side file is counted twice. The chain gives 1 + 2 + ... + 300 = 45150 and the side
        // 200 * 2000 = 400000, so 445150 is expected.
        expected += 2 * 1000;
    }

    const int descriptors = openDescriptors();
    QCOMPARE(FolderSize(root.path()), expected);
    QCOMPARE(openDescriptors(), descriptors);

    const ChildResult tight = countInChild(
        [] {
            rlimit limit{};
            if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
                return false;
            // Twelve descriptors to spare are far fewer than the 350 levels on the way through the
            // side link, so a count that kept one open per level would run out.
            limit.rlim_cur = rlim_t(openDescriptors() + 12);
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        },
        root.path());
    // Lowering the soft limit needs no special rights, so a refused preparation is a failure here
    // and not a reason to skip.
    QVERIFY(tight.prepared);
    QCOMPARE(tight.total, expected);
}

void TestFolderSize::wideTreeOnOneCpuAndOnMany()
{
    // Enough folders for the count to spread over threads; links back up to the root and to an
    // ancestor deep inside the tree, and one to a sibling's folder (counted twice).
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QStringList entries;
    quint64 expected = 0;
    for (int t = 0; t < 60; ++t) {
        for (int m = 0; m < 5; ++m) {
            for (int f = 0; f < 3; ++f) {
                // No two of these files share a size: f stays below 10 and 10 * m + f below 1000.
                // The file t4/m0/f2 has 4003 bytes.
                const int size = 1000 * t + 10 * m + f + 1;
                entries << QStringLiteral("t%1/m%2/f%3=%4").arg(t).arg(m).arg(f).arg(size);
                // The files of t4/m0 count twice, directly and through the link t3/m0/side, which
                // adds another 4001 + 4002 + 4003 bytes.
                expected += quint64(size) * (t == 4 && m == 0 ? 2 : 1);
            }
            entries << QStringLiteral("t%1/m%2/deep/deeper/").arg(t).arg(m);
        }
    }
    // The first link climbs from t7/m2/deep to the root and the second from t9/m1/deep/deeper to
    // t9. Both reach ancestors and add nothing.
    entries << u"t7/m2/deep/up@../../.."_qs << u"t9/m1/deep/deeper/back@../../.."_qs << u"t3/m0/side@%ROOT%/t4/m0"_qs
            << u"t5/m3/deep/deeper/g=7"_qs;
    expected += 7;
    testing::buildFolderSizeFixture(root.path(), QString(), entries);

    const int descriptors = openDescriptors();
    QCOMPARE(FolderSize(root.path()), expected);
    QCOMPARE(openDescriptors(), descriptors);

    const ChildResult oneCpu = countInChild(
        [] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            // Threads started later inherit this mask, so the whole count in the child stays on
            // one processor.
            return ::sched_setaffinity(0, sizeof set, &set) == 0;
        },
        root.path());
    QVERIFY(oneCpu.prepared);
    QCOMPARE(oneCpu.total, expected);
}

QTEST_GUILESS_MAIN(TestFolderSize)
#include "tst_space_foldersize.moc"
