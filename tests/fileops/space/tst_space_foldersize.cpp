// FolderSize on real folders: what counts, what is skipped, links, depth and odd paths.
#include "fileops/space/foldersize.h"
#include "fileops/space/usedspace.h"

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

// Fixture entries, relative to the folder: "a/b=123" a file of 123 bytes (sparse), "a/b/" a
// folder, "a/l@target" a link ("%ROOT%" and "%OUT%" stand for the two fixture folders).
void build(const QString &root, const QString &outside, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(root + u'/' + entry));
            continue;
        }
        const bool link = entry.contains(u'@');
        const QString name = entry.section(link ? u'@' : u'=', 0, 0);
        const QString value = entry.section(link ? u'@' : u'=', 1);
        const QString path = root + u'/' + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (link) {
            QString target = value;
            target.replace(u"%ROOT%"_qs, root).replace(u"%OUT%"_qs, outside);
            QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0,
                     qPrintable(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY2(file.resize(value.toLongLong()), qPrintable(path));
        }
    }
}

int openDescriptors()
{
    return int(QDir(u"/proc/self/fd"_qs).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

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
        if (!prepare())
            ::_exit(2);
        const quint64 total = FolderSize(QFile::decodeName(path));
        ::_exit(::write(pipeFds[1], &total, sizeof total) == sizeof total ? 0 : 3);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    const bool got = ::read(pipeFds[0], &result.total, sizeof result.total) == sizeof result.total;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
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
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("mb");

    QTest::newRow("empty folder") << QStringList{} << quint64(0) << 0;
    QTest::newRow("one byte short of a megabyte") << QStringList{"f=999999"} << quint64(999999) << 0;
    QTest::newRow("exactly a megabyte") << QStringList{"f=1000000"} << quint64(1000000) << 1;
    QTest::newRow("two files of 600,000") << QStringList{"a=600000", "b=600000"} << quint64(1200000) << 1;
    QTest::newRow("hidden files and hidden folders")
        << QStringList{".h=1", ".hd/x=2", ".hd/.y=4", "d/.z=8", "d/.e/.f=16"} << quint64(31) << 0;
    QTest::newRow("deep and empty folders") << QStringList{"a/b/c/d/e=5", "x/", "y/z/", "f=0"} << quint64(5) << 0;
    QTest::newRow("files and total past 4 GB")
        << QStringList{"big=5000000123", "d/other=3000000000"} << quint64(8000000123) << 8000;
    QTest::newRow("links back into the tree")
        << QStringList{"a/f=5", "a/up@..", "a/self@.", "a/top@%ROOT%", "a/b/again@../.."} << quint64(5) << 0;
    QTest::newRow("links between two folders")
        << QStringList{"a/f=1", "b/g=2", "a/tob@../b", "b/toa@../a"} << quint64(1 + 2 + 2 + 1) << 0;
    QTest::newRow("link to a sibling counts it again") << QStringList{"a/f=5", "b/g=3", "a/tob@../b"} << quint64(11) << 0;
    QTest::newRow("link to an outside folder") << QStringList{"f=1", "out@%OUT%"} << quint64(1 + 42) << 0;
    QTest::newRow("link to a file counts the file")
        << QStringList{"f=7", "l@f", "d/l@%OUT%/o"} << quint64(7 + 7 + 42) << 0;
    QTest::newRow("dangling link") << QStringList{"f=7", "gone@nowhere"} << quint64(7) << 0;
    QTest::newRow("temporaries of killed copies and saves left out") << QStringList{
        "Files.txt=3", ".Files.txt.quenlo-0123456789abcdef.tmp=1000", ".AutoRun.inf.quenlo-00000000000000ff.tmp=100",
        "Games/Big/.setup.bin.quenlo-fedcba9876543210.tmp=10",
        "Games/Big/.quenlo-0123456789abcdef.tmp=20000"} << quint64(3) << 0;
    QTest::newRow("names only like them counted") << QStringList{".Files.txt.bak=1",
                                                                 ".Files.txt.v1=2",
                                                                 ".Files.txt.abc123=4",
                                                                 ".Files.txt.quenlo-0123456789ABCDEF.tmp=8",
                                                                 ".Files.txt.quenlo-0123456789abcde.tmp=16",
                                                                 "Files.txt.quenlo-0123456789abcdef.tmp=32",
                                                                 ".Files.txt.quenlo-0123456789abcdef.tmp.bak=64",
                                                                 "..quenlo-0123456789abcdef.tmp=128"}
                                                  << quint64(255) << 0;
}

void TestFolderSize::counts()
{
    QFETCH(QStringList, entries);
    QFETCH(quint64, bytes);
    QFETCH(int, mb);

    QTemporaryDir root, outside;
    QVERIFY(root.isValid() && outside.isValid());
    build(outside.path(), QString(), {"o=42"});
    build(root.path(), outside.path(), entries);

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
    build(root.path(), QString(), {"f=10", "d/g=20"});

    QCOMPARE(FolderSize(root.path()), quint64(30));
    QCOMPARE(FolderSize(root.path() + u'/'), quint64(30));
    QCOMPARE(FolderSize(root.path() + QStringLiteral("//d/")), quint64(20));
    QCOMPARE(FolderSize(root.path() + QStringLiteral("/missing")), quint64(0));
    QCOMPARE(FolderSize(root.path() + QStringLiteral("/f")), quint64(0));
    QCOMPARE(FolderSize(QString()), quint64(0));
}

void TestFolderSize::unreadableFolderIsSkipped()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    build(root.path(), QString(), {"a=10", "locked/b=20", "locked/sub/c=30", "open/d=40"});
    const QByteArray rootName = QFile::encodeName(root.path());
    const QByteArray locked = QFile::encodeName(root.path() + QStringLiteral("/locked"));
    QVERIFY(::chmod(rootName.constData(), 0755) == 0);
    QVERIFY(::chmod(locked.constData(), 0) == 0);

    // Only a check that really cannot read the folder says anything.
    const auto prepare = [&] {
        return dropRoot() && ::access(rootName.constData(), R_OK | X_OK) == 0 && ::access(locked.constData(), R_OK) != 0;
    };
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
    build(root.path(), QString(), {"f=10", "d/g=20", "d/up@/"});
    const QByteArray rootName = QFile::encodeName(root.path());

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
        build(level, QString(), {QStringLiteral("f=%1").arg(k)});
        expected += quint64(k);
        if (k == 150)
            build(level, QString(), {u"side@"_qs + root.path() + QStringLiteral("/side")});
        if (k == 200)
            build(level, QString(), {u"up@"_qs + QStringLiteral("../").repeated(100)});
    }
    QString side = root.path() + QStringLiteral("/side");
    for (int k = 1; k <= 200; ++k) {
        side += u"/e";
        QVERIFY(QDir().mkpath(side));
        build(side, QString(), {u"f=1000"_qs});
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
            limit.rlim_cur = rlim_t(openDescriptors() + 12);
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        },
        root.path());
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
                const int size = 1000 * t + 10 * m + f + 1;
                entries << QStringLiteral("t%1/m%2/f%3=%4").arg(t).arg(m).arg(f).arg(size);
                expected += quint64(size) * (t == 4 && m == 0 ? 2 : 1);
            }
            entries << QStringLiteral("t%1/m%2/deep/deeper/").arg(t).arg(m);
        }
    }
    entries << u"t7/m2/deep/up@../../.."_qs << u"t9/m1/deep/deeper/back@../../.."_qs << u"t3/m0/side@%ROOT%/t4/m0"_qs
            << u"t5/m3/deep/deeper/g=7"_qs;
    expected += 7;
    build(root.path(), QString(), entries);

    const int descriptors = openDescriptors();
    QCOMPARE(FolderSize(root.path()), expected);
    QCOMPARE(openDescriptors(), descriptors);

    const ChildResult oneCpu = countInChild(
        [] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            return ::sched_setaffinity(0, sizeof set, &set) == 0;
        },
        root.path());
    QVERIFY(oneCpu.prepared);
    QCOMPARE(oneCpu.total, expected);
}

QTEST_GUILESS_MAIN(TestFolderSize)
#include "tst_space_foldersize.moc"
