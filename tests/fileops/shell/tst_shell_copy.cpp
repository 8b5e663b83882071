// The copy engine behind CopyFiles: exact destinations, collisions, links, refusals, errors.
#include "base/error.h"
#include "ui/messagebox.h"
#include "fileops/shell/copyengine.h"
#include "fileops/shell/folderscans.h"
#include "fileops/shell/messageprompts.h"
#include "fileops/shell/myunit.h"
#include "progress/progress.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Gives the name in the bytes the file system uses, for the POSIX calls and the tree helpers below
// that take bytes instead of a QString.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Reads the permission bits with lstat, so a link is described itself and not its target. The mask
// 07777 drops the file type but keeps the set-id and sticky bits. A path that cannot be examined
// gives 0, which a comparison with a real mode such as 0751 then shows as a failure.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// Tests run against real files in a temporary folder that init() makes anew and cleanup() removes,
// so no test sees another's tree. Message boxes are headless: a test queues the answers
// beforehand, runs the copy, then takes the list of boxes that would have appeared. Most tests go
// through CopyFiles, while a few drive the planner, the engine or the folder reader directly to
// get between their steps.
class TestShellCopy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageBoxes::setHeadless(true); }
    void init();
    void cleanup();

    void singleFileToNewDeepPath();
    void folderWithSubfolders();
    void existingDestination_data();
    void existingDestination();
    void renameOnCollision();
    void destinationInsideSourceRefused_data();
    void destinationInsideSourceRefused();
    void sameFolderWithRenameIsASibling();
    void linksFollowedAndLoopsCut();
    void linkInTheDestinationRefused_data();
    void linkInTheDestinationRefused();
    void linkAfterThePlanNotWrittenThrough_data();
    void linkAfterThePlanNotWrittenThrough();
    void openBeneathFollowsNoLink_data();
    void openBeneathFollowsNoLink();
    void unreadableSourcesReported_data();
    void unreadableSourcesReported();
    void unwritableDestinationReported();
    void namesAreKeptByteForByte();
    void severalSourcesGoIntoOneFolder();
    void readAheadKeepsTheWalkingOrder();
    void folderScansGiveWhatAReadGives();

private:
    // Absolute path of an entry in this test's own folder. It is valid only between init() and
    // cleanup(), since m_dir is null outside them.
    QString path(const QString &relative) const { return m_dir->path() + u'/' + relative; }
    QList<MessageBoxes::Shown> errorsShown();

    // Held by pointer so that init() can replace the folder for the next test, or for the next
    // data row of the same test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestShellCopy::init()
{
    // Answers or boxes left by a test that stopped early would otherwise be counted in the next
    // one.
    MessageBoxes::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestShellCopy::cleanup()
{
    // Folders copied without write permission must not stop the clean-up.
    QDir(m_dir->path()).removeRecursively();
    m_dir.reset();
}

// Takes the recorded boxes and keeps the error boxes titled "Error". Taking empties the record, so
// questions filtered out here are gone too, and a second call reports only what was shown since
// the first.
QList<MessageBoxes::Shown> TestShellCopy::errorsShown()
{
    QList<MessageBoxes::Shown> errors;
    for (const auto &box : MessageBoxes::takeShown()) {
        if (box.kind == MsgKind::Error && box.caption == "Error")
            errors.append(box);
    }
    return errors;
}

void TestShellCopy::singleFileToNewDeepPath()
{
    makeTree(m_dir->path(), {"Editor/editor.exe=program bytes"});
    const QString source = path("Editor/editor.exe");
    // 0751 is not what a newly created file gets by default, so the equal mode checked below must
    // have been carried over from the source.
    QVERIFY(::chmod(native(source).constData(), 0751) == 0);
    // An old time set by hand: a copy stamped with the moment of writing could not match it.
    QVERIFY(setModified(native(source), 1000000000));

    // Neither Disc nor Games exists yet, so the copy has to make the missing parents. The
    // destination is the exact final name, not a folder to put the file in.
    const QString destination = path("Disc/Games/Editor/editor.exe");
    QVERIFY(CopyFiles(0, source, destination, false, false));
    QCOMPARE(readBytes(destination), QByteArray("program bytes"));
    QCOMPARE(modeOf(destination), mode_t(0751));
    QCOMPARE(modifiedNs(native(destination)), modifiedNs(native(source)));
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestShellCopy::folderWithSubfolders()
{
    // A trailing slash asks for an empty folder, which a copy driven by files alone would lose.
    makeTree(path("Editor"), {"editor.exe=exe", "data/levels/one.lvl=1", "data/levels/two.lvl=22", "data/readme.txt=r",
                              "empty/", "plugins/a/b/c/d.dll=d"});
    QVERIFY(::chmod(native(path("Editor/data")).constData(), 0750) == 0);
    QVERIFY(::chmod(native(path("Editor/data/readme.txt")).constData(), 0600) == 0);
    // Writing one.lvl and two.lvl into the copied folder changes that folder's own time, so the
    // source's time survives only if it is set after the contents are in place.
    QVERIFY(setModified(native(path("Editor/data/levels")), 1200000000));

    const QString destination = path("Disc/Games/Editor");
    QVERIFY(CopyFiles(0, path("Editor"), destination, false, false));
    QCOMPARE(treeOf(native(destination)), treeOf(native(path("Editor"))));
    // The folder time is compared separately, to the nanosecond, in addition to the comparison of
    // the trees.
    QCOMPARE(modifiedNs(native(destination + "/data/levels")), modifiedNs(native(path("Editor/data/levels"))));
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

// Pairs each way of meeting an existing a.txt with an answer. "No" skips the file yet the copy
// still succeeds (replaced false, result true), whereas closing the box cancels the whole copy
// (both false). Without confirmation the file is replaced and no question is asked.
void TestShellCopy::existingDestination_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer"); // -1: none queued
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("result");
    const int none = -1;
    QTest::newRow("file, no confirmation") << false << false << none << true << true;
    QTest::newRow("file, yes") << false << true << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("file, no") << false << true << int(MsgAnswer::No) << false << true;
    QTest::newRow("file, box closed") << false << true << int(MsgAnswer::Cancel) << false << false;
    QTest::newRow("merged folder, no confirmation") << true << false << none << true << true;
    QTest::newRow("merged folder, yes") << true << true << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("merged folder, no") << true << true << int(MsgAnswer::No) << false << true;
    QTest::newRow("merged folder, box closed") << true << true << int(MsgAnswer::Cancel) << false << false;
}

void TestShellCopy::existingDestination()
{
    QFETCH(bool, asFolder);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, result);
    // Only a.txt exists on both sides. b.txt shows whether a merge brings new files, and c.txt
    // whether it leaves unrelated ones alone.
    makeTree(path("src"), {"a.txt=new", "b.txt=b"});
    makeTree(path("dst"), {"a.txt=old", "c.txt=c"});
    // The value -1 marks a row without a question and is not a MsgAnswer, so it must not reach the
    // queue.
    if (answer >= 0)
        MessageBoxes::queueAnswer(MsgAnswer(answer));

    // With asFolder the two folders are merged, otherwise one file is copied onto the other. Both
    // ways collide at dst/a.txt, so the checks below serve both.
    const QString source = asFolder ? path("src") : path("src/a.txt");
    const QString destination = asFolder ? path("dst") : path("dst/a.txt");
    QCOMPARE(CopyFiles(0, source, destination, false, confirm), result);

    QCOMPARE(readBytes(path("dst/a.txt")), replaced ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(readBytes(path("dst/c.txt")), QByteArray("c"));
    if (asFolder && result)
        QCOMPARE(readBytes(path("dst/b.txt")), QByteArray("b"));
    // Nothing half-written or temporary stays beside the file.
    QStringList expected{"a.txt", "c.txt"};
    // Names are listed in order, so b.txt belongs at index 1, between a.txt and c.txt. After a
    // closed box it must be absent: cancelling at the question about a.txt leaves even the file
    // without a collision uncopied.
    if (asFolder && result)
        expected.insert(1, "b.txt");
    // Hidden entries are listed as well, so a leftover whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(path("dst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);

    const auto shown = MessageBoxes::takeShown();
    // One collision gives one question, even when a whole folder is merged.
    QCOMPARE(shown.size(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
        QVERIFY2(shown[0].text.contains(path("dst/a.txt")), qPrintable(shown[0].text));
    }
}

// With renaming on, the existing entry stays and the new one takes a free name. For files the
// suffix goes before the extension: the first copy becomes "notes - Copy.txt" and the second,
// finding that taken, "notes - Copy (2).txt".
void TestShellCopy::renameOnCollision()
{
    makeTree(path("src"), {"Editor/editor.exe=new", "Editor/data/x=x", "notes.txt=new"});
    makeTree(path("dst"), {"Editor/editor.exe=old", "notes.txt=old"});

    QVERIFY(CopyFiles(0, path("src/notes.txt"), path("dst/notes.txt"), true, false));
    // Confirmation is on here but no answer is queued: a renamed copy replaces nothing, so there
    // is nothing to ask, as the empty list of boxes at the end confirms.
    QVERIFY(CopyFiles(0, path("src/notes.txt"), path("dst/notes.txt"), true, true));
    QCOMPARE(readBytes(path("dst/notes.txt")), QByteArray("old"));
    QCOMPARE(readBytes(path("dst/notes - Copy.txt")), QByteArray("new"));
    QCOMPARE(readBytes(path("dst/notes - Copy (2).txt")), QByteArray("new"));

    // A folder that collides is renamed as a whole and not merged, so the old editor.exe remains
    // and the sibling matches the source exactly.
    QVERIFY(CopyFiles(0, path("src/Editor"), path("dst/Editor"), true, false));
    QCOMPARE(readBytes(path("dst/Editor/editor.exe")), QByteArray("old"));
    QCOMPARE(treeOf(native(path("dst/Editor - Copy"))), treeOf(native(path("src/Editor"))));
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestShellCopy::destinationInsideSourceRefused_data()
{
    QTest::addColumn<QString>("destination");
    QTest::newRow("below the source") << "Editor/backup/Editor";
    QTest::newRow("the source itself") << "Editor";
    // The text of this path does not start with the source's path. Only resolving the link shows
    // that link/copy means Editor/copy.
    QTest::newRow("through a link to the source") << "link/copy";
    QTest::newRow("with dot-dot") << "Disc/../Editor/data/copy";
}

void TestShellCopy::destinationInsideSourceRefused()
{
    QFETCH(QString, destination);
    makeTree(path("Editor"), {"editor.exe=exe", "data/x=x"});
    QVERIFY(QFile::link(path("Editor"), path("link")));
    // Disc has to exist so that "Disc/.." in the last row can be resolved by the file system.
    QDir().mkpath(path("Disc"));
    // Taken before the copy to show that the refusal comes before any folder is made. In the first
    // row, a "backup" folder created too early would appear as a difference.
    const auto before = treeOf(native(path("Editor")));

    QVERIFY(!CopyFiles(0, path("Editor"), path(destination), false, false));
    QCOMPARE(treeOf(native(path("Editor"))), before);
    const auto errors = errorsShown();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].text.contains("inside the source folder"), qPrintable(errors[0].text));
}

// The same source and destination are refused without renaming, but with it the target becomes
// "Editor - Copy" beside the source, which is no longer inside it.
void TestShellCopy::sameFolderWithRenameIsASibling()
{
    makeTree(path("Editor"), {"editor.exe=exe"});
    QVERIFY(CopyFiles(0, path("Editor"), path("Editor"), true, false));
    QCOMPARE(treeOf(native(path("Editor - Copy"))), treeOf(native(path("Editor"))));
    // Still just editor.exe: no copy was placed within the source.
    QCOMPARE(treeOf(native(path("Editor"))).size(), 1);
}

// Links in the source are replaced by what they point to, so the copy stands on its own. A link
// leading back to a folder being walked is left out, without failing the copy, because following
// it would never end.
void TestShellCopy::linksFollowedAndLoopsCut()
{
    makeTree(path("outside"), {"lib/core.dll=core", "config.ini=cfg"});
    makeTree(path("Editor"), {"editor.exe=exe", "sub/x=x"});
    QVERIFY(QFile::link(path("outside/config.ini"), path("Editor/config.ini")));
    QVERIFY(QFile::link(path("outside/lib"), path("Editor/lib")));
    // The relative target is resolved from Editor/sub, so ".." is Editor itself.
    QVERIFY(QFile::link("..", path("Editor/sub/up"))); // back to Editor: a loop

    QVERIFY(CopyFiles(0, path("Editor"), path("Disc/Editor"), false, false));
    const auto tree = treeOf(native(path("Disc/Editor")));
    const auto outside = treeOf(native(path("outside")));
    // The text treeOf gives for an entry begins with its kind, so this tells a real file from a
    // link with the same content.
    QVERIFY(tree.value("config.ini").startsWith("file "));
    QCOMPARE(tree.value("config.ini"), outside.value("config.ini"));
    QCOMPARE(tree.value("lib"), outside.value("lib"));
    QCOMPARE(tree.value("lib/core.dll"), outside.value("lib/core.dll"));
    QCOMPARE(tree.value("sub/x"), treeOf(native(path("Editor"))).value("sub/x"));
    QVERIFY(!tree.contains("sub/up"));
    for (const auto &entry : tree)
        QVERIFY2(!entry.startsWith("link"), entry.constData());
}

// "named" is the path the message must blame, which for a problem inside a folder is the entry
// itself and not the source that was given.
void TestShellCopy::unreadableSourcesReported_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "nothing.exe"
                                  << "nothing.exe" << systemErrorText(ENOENT);
    QTest::newRow("missing folder") << "Nothing"
                                    << "Nothing" << systemErrorText(ENOENT);
    QTest::newRow("broken link inside") << "Broken"
                                        << "Broken/gone" << systemErrorText(ENOENT);
    QTest::newRow("pipe inside") << "Piped"
                                 << "Piped/fifo"
                                 << "neither a file nor a folder";
}

void TestShellCopy::unreadableSourcesReported()
{
    QFETCH(QString, source);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    makeTree(path("Broken"), {"a=a"});
    // Broken/none is not created, so the link exists but its target does not.
    QVERIFY(QFile::link(path("Broken/none"), path("Broken/gone")));
    makeTree(path("Piped"), {"a=a"});
    // Opening a pipe for reading waits for a writer, so it has to be recognised by its type and
    // refused instead of opened.
    QVERIFY(::mkfifo(native(path("Piped/fifo")).constData(), 0644) == 0);

    QVERIFY(!CopyFiles(0, path(source), path("Disc/Copy"), false, false));
    // The readable file "a" in Broken and Piped was not copied either: a source problem stops the
    // copy before the destination is made.
    QVERIFY(!QFileInfo::exists(path("Disc/Copy")));
    const auto errors = errorsShown();
    QCOMPARE(errors.size(), 1);
    // The quotes make the match exact. A message blaming only the folder "Broken" would not
    // contain the quoted path of Broken/gone.
    QVERIFY2(errors[0].text.contains('"' + path(named) + '"'), qPrintable(errors[0].text));
    QVERIFY2(errors[0].text.contains(reason), qPrintable(errors[0].text));
}

void TestShellCopy::unwritableDestinationReported()
{
    makeTree(m_dir->path(), {"Editor/editor.exe=exe", "Disc/"});
    // Some accounts and file systems ignore the protection, and the copy would then rightly
    // succeed, so the test is skipped.
    if (!makeReadOnly(path("Disc")))
        QSKIP("this machine cannot make a folder read-only");
    const bool copied = CopyFiles(0, path("Editor"), path("Disc/Editor"), false, false);
    // Made writable again before the checks, since a failing check returns at once and cleanup()
    // could then not empty the folder.
    makeWritable(path("Disc"));
    QVERIFY(!copied);
    QVERIFY(!QFileInfo::exists(path("Disc/Editor")));
    const auto errors = errorsShown();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].text.contains(path("Disc/Editor")), qPrintable(errors[0].text));
    // Either code is accepted because the system's answer depends on how the folder was protected:
    // missing permission bits give EACCES, an immutable flag gives EPERM.
    QVERIFY2(errors[0].text.contains(systemErrorText(EPERM)) || errors[0].text.contains(systemErrorText(EACCES)),
             qPrintable(errors[0].text));
}

void TestShellCopy::namesAreKeptByteForByte()
{
    // A name that is not UTF-8 inside the tree, and a Cyrillic one given by the program; "é"
    // composed and decomposed (as a Mac writes it) are two names, and both arrive as they were.
    const QByteArray odd = native(path("Editor")) + "/caf\xe9.txt";
    makeTree(path("Editor"), {"a=a", "sub/caf\xc3\xa9.txt=composed", "sub/cafe\xcc\x81.txt=decomposed"});
    // Created with open() from raw bytes: the lone byte E9 is not valid UTF-8, so the name cannot
    // be relied on to survive a trip through QString. O_EXCL makes sure that the file is new.
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "bytes", 5), ssize_t(5));
    ::close(fd);
    const QString destination = path("Диск/Игры/Редактор");
    QVERIFY(CopyFiles(0, path("Editor"), destination, false, false));
    QVERIFY(QFileInfo(destination).isDir());
    const auto tree = treeOf(native(destination));
    // The results are kept in variables and checked only after both odd files are unlinked. A
    // failing check would return early and leave names behind that the clean-up cannot remove.
    const bool named = tree.value("caf\xe9.txt").endsWith(" bytes");
    const bool same = tree == treeOf(native(path("Editor")));
    // Qt cannot remove such a name itself.
    ::unlink(odd.constData());
    ::unlink((native(destination) + "/caf\xe9.txt").constData());
    QVERIFY(named);
    QVERIFY(same);
    // The composed é is the bytes C3 A9, the decomposed one an e followed by CC 81. Reading both
    // back with different contents shows that neither overwrote the other.
    QCOMPARE(readBytes(path("Диск/Игры/Редактор/sub/caf\xc3\xa9.txt")), QByteArray("composed"));
    QCOMPARE(readBytes(path("Диск/Игры/Редактор/sub/cafe\xcc\x81.txt")), QByteArray("decomposed"));
}

void TestShellCopy::severalSourcesGoIntoOneFolder()
{
    makeTree(m_dir->path(), {"one/a=a", "two.txt=2"});
    // Sources are separated by a semicolon. With more than one, the destination is the folder that
    // receives them under their own names, so "one" arrives as Disc/Both/one instead of becoming
    // Disc/Both.
    QVERIFY(CopyFiles(0, path("one") + ';' + path("two.txt"), path("Disc/Both"), false, false));
    QCOMPARE(readBytes(path("Disc/Both/one/a")), QByteArray("a"));
    QCOMPARE(readBytes(path("Disc/Both/two.txt")), QByteArray("2"));
}

// A program folder prepared by someone else holds a link where the copy writes: to a folder or
// a file outside, to another program in the target, or to nothing.
void TestShellCopy::linkInTheDestinationRefused_data()
{
    QTest::addColumn<QString>("at"); // in the existing program folder
    QTest::addColumn<QString>("to");
    const QStringList places{"data", "editor.exe", "data/levels", "data/readme.txt"};
    const QList<std::pair<const char *, QString>> targets{
        {"a folder outside", "outside/dir"},
        {"a file outside", "outside/keep.txt"},
        {"another program", "Disc/Games/Other"},
        {"nothing", "nowhere"},
    };
    // Four places times four targets give 16 rows, named like "data/levels to nothing".
    for (const QString &at : places) {
        for (const auto &[what, to] : targets)
            QTest::addRow("%s to %s", qPrintable(at), what) << at << to;
    }
}

void TestShellCopy::linkInTheDestinationRefused()
{
    QFETCH(QString, at);
    QFETCH(QString, to);
    makeTree(path("src/Editor"), {"editor.exe=new", "data/readme.txt=new", "data/levels/one.lvl=new"});
    makeTree(path("outside"), {"keep.txt=outside", "dir/old.txt=outside"});
    makeTree(path("Disc/Games"), {"Other/other.exe=other", "Editor/editor.exe=old", "Editor/data/readme.txt=old",
                                  "Editor/data/levels/one.lvl=old"});
    const QString link = path("Disc/Games/Editor/" + at);
    // The real entry must go first, as a link cannot be created over an existing name.
    QVERIFY(QFileInfo(link).isDir() ? QDir(link).removeRecursively() : QFile::remove(link));
    QVERIFY(QFile::link(path(to), link));
    // Covers the whole temporary folder, so a write into the program folder, through the link to
    // outside, or into the other program would show up.
    const auto before = treeOf(native(m_dir->path()));

    // The refusal must not depend on whether questions are asked. The first pass leaves the tree
    // unchanged, so the second starts from the same state.
    for (const bool confirm : {false, true}) {
        QVERIFY(!CopyFiles(0, path("src/Editor"), path("Disc/Games/Editor"), false, confirm));
        // Refused before the first write; with questions, those about files planned earlier
        // may come first.
        const auto shown = errorsShown();
        QCOMPARE(shown.size(), 1);
        // The message has to name the link inside the destination, not just the folder given to
        // CopyFiles.
        QVERIFY2(shown[0].text.contains(link) && shown[0].text.contains("is a link"), qPrintable(shown[0].text));
        QCOMPARE(treeOf(native(m_dir->path())), before);
    }
    // The same for one file copied onto the link's name.
    if (!at.contains('/') && at.endsWith(".exe")) {
        // Reached for the place "editor.exe" only. Here the link is the destination itself and not
        // something met while merging.
        QVERIFY(!CopyFiles(0, path("src/Editor/editor.exe"), link, false, false));
        QCOMPARE(errorsShown().size(), 1);
        QCOMPARE(treeOf(native(m_dir->path())), before);
    }
}

// A link that takes a name's place between the plan and the copy: the copy stops with an error
// and writes nothing through it.
void TestShellCopy::linkAfterThePlanNotWrittenThrough_data()
{
    QTest::addColumn<QString>("at"); // below Disc/Games
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("existed"); // the plan saw a real entry there
    QTest::newRow("the program folder") << "Editor"
                                        << "outside/dir" << true;
    QTest::newRow("a folder merged into") << "Editor/data"
                                          << "outside/dir" << true;
    QTest::newRow("a folder to be made") << "Editor/data/levels"
                                         << "outside/dir" << false;
    QTest::newRow("a file to be replaced") << "Editor/editor.exe"
                                           << "outside/keep.txt" << true;
    QTest::newRow("a file to be made") << "Editor/data/readme.txt"
                                       << "outside/keep.txt" << false;
    QTest::newRow("a file to be made, link to nothing") << "Editor/data/new.txt"
                                                        << "nowhere" << false;
    // An empty "at" swaps Disc/Games, the parent of the destination. Nothing inside the copied
    // tree is a link then, and the expected message differs as well.
    QTest::newRow("the folder copied into, replaced") << ""
                                                      << "outside/dir" << true;
}

// Runs the two halves of a copy separately: the planner examines the original tree, the test then
// swaps one name for a link, and the engine carries out the plan that is now out of date. The
// engine therefore has to check names again as it writes.
void TestShellCopy::linkAfterThePlanNotWrittenThrough()
{
    QFETCH(QString, at);
    QFETCH(QString, to);
    QFETCH(bool, existed);
    makeTree(path("src/Editor"),
             {"editor.exe=new", "data/readme.txt=new", "data/new.txt=new", "data/levels/one.lvl=new"});
    makeTree(path("outside"), {"keep.txt=outside", "dir/old.txt=outside"});
    makeTree(path("Disc/Games"), {"Editor/editor.exe=old", "Editor/data/old.txt=old"});
    // Guards the data rows: a name said to be new must really be absent when the plan is made.
    if (!existed)
        QVERIFY(!QFileInfo::exists(path("Disc/Games/" + at)));

    shell::MessagePrompts prompts;
    Progress progress;
    shell::CopyRequest request;
    request.sources = {native(path("src/Editor")).toStdString()};
    request.destinations = {native(path("Disc/Games/Editor")).toStdString()};
    request.confirm = false;
    shell::CopyPlan plan;
    QVERIFY(!shell::CopyPlanner(prompts, progress).plan(request, plan).failed());

    // Joining an empty "at" would leave a trailing slash, and adding ".moved" would then name an
    // entry inside the folder instead of a sibling.
    const QString link = at.isEmpty() ? path("Disc/Games") : path("Disc/Games/" + at);
    // A folder is moved aside with its contents, a file is simply removed. Both free the name for
    // the link.
    if (existed)
        QVERIFY(QDir(link).exists() ? QDir().rename(link, link + ".moved") : QFile::remove(link));
    QVERIFY(QFile::link(path(to), link));
    const auto outside = treeOf(native(path("outside")));

    const shell::Outcome outcome = shell::CopyEngine(prompts, progress).execute(plan);
    QVERIFY(outcome.failed());
    QVERIFY2(outcome.message.contains(at.isEmpty() ? QStringLiteral("was replaced") : QStringLiteral("is a link")),
             qPrintable(outcome.message));
    QCOMPARE(treeOf(native(path("outside"))), outside);
    // Opening a link to nothing with permission to create would make its target, so this file's
    // absence shows the link was not followed.
    QVERIFY(!QFileInfo::exists(path("nowhere")));
    // The link is still there and unchanged: the engine neither replaced nor removed it.
    QCOMPARE(QFileInfo(link).symLinkTarget(), path(to));
}

// Error 0 stands for a successful open. A link anywhere on the path gives ELOOP, even one whose
// target lies inside the root, while leaving the root by ".." gives EXDEV.
void TestShellCopy::openBeneathFollowsNoLink_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("error"); // 0: opened
    // O_PATH gives a handle for reaching entries below the folder without opening it for reading.
    const int folder = O_PATH | O_DIRECTORY;
    const int create = O_WRONLY | O_CREAT;
    QTest::newRow("a file two folders down") << "a/b/file" << int(O_RDONLY) << 0;
    QTest::newRow("a folder") << "a/b" << folder << 0;
    QTest::newRow("the folder itself") << "" << folder << 0;
    QTest::newRow("a new file") << "a/b/new" << create << 0;
    QTest::newRow("through a link to a folder outside") << "a/out/x" << int(O_RDONLY) << ELOOP;
    QTest::newRow("a link to a folder outside") << "a/out" << folder << ELOOP;
    QTest::newRow("a link to a folder inside") << "a/in" << folder << ELOOP;
    QTest::newRow("a link to a file outside") << "a/file" << create << ELOOP;
    // O_CREAT would normally create the missing target outside, so this row must fail before
    // anything is made.
    QTest::newRow("a link to nothing, created") << "a/none" << create << ELOOP;
    QTest::newRow("up and out") << "../x" << int(O_RDONLY) << EXDEV;
}

void TestShellCopy::openBeneathFollowsNoLink()
{
    QFETCH(QString, relative);
    QFETCH(int, flags);
    QFETCH(int, error);
    makeTree(path("root"), {"a/b/file=f"});
    makeTree(path("outside"), {"x=x", "file=outside"});
    QVERIFY(QFile::link(path("outside"), path("root/a/out")));
    QVERIFY(QFile::link(path("root/a/b"), path("root/a/in")));
    QVERIFY(QFile::link(path("outside/file"), path("root/a/file")));
    QVERIFY(QFile::link(path("outside/none"), path("root/a/none")));
    shell::fs::Fd root(::open(native(path("root")).constData(), O_PATH | O_DIRECTORY));
    QVERIFY(root.valid());
    const auto outside = treeOf(native(path("outside")));

    const std::string name = native(relative).toStdString();
    // Two functions with the same contract go through the same cases, so callers may rely on the
    // same error codes from either.
    for (auto open : {&shell::fs::openBeneath, &shell::fs::openBeneathByNames}) {
        // Cleared so that the code compared below comes from this call.
        errno = 0;
        shell::fs::Fd fd(open(root.get(), name, flags, 0600));
        QCOMPARE(fd.valid() ? 0 : errno, error);
        // Only the row "a new file" gets here. Removing the file lets the second function create
        // it as well, instead of finding the one the first made.
        if (fd.valid() && (flags & O_CREAT) != 0)
            QVERIFY(::unlinkat(root.get(), name.c_str(), 0) == 0);
    }
    QCOMPARE(treeOf(native(path("outside"))), outside);
}

QTEST_MAIN(TestShellCopy)
// Threads read the folders of a big tree ahead, the last ones first: the plan keeps the walking
// order, and of two unreadable entries the first on the walk is the one reported.
void TestShellCopy::readAheadKeepsTheWalkingOrder()
{
    QStringList entries, walk;
    for (int group = 0; group < 12; ++group)
        for (int set = 0; set < 12; ++set)
            for (int file = 0; file < 3; ++file) {
                // Numbers are padded to two digits so that order by name equals order by number:
                // g02 comes before g11, while unpadded "g11" would sort before "g2".
                const QString name =
                    QStringLiteral("g%1/s%2/f%3").arg(group, 2, 10, QChar('0')).arg(set, 2, 10, QChar('0')).arg(file);
                entries << name + QStringLiteral("=x");
                walk << name;
            }
    makeTree(path("Src"), entries);

    shell::MessagePrompts prompts;
    Progress progress;
    shell::CopyRequest request;
    request.sources = {native(path("Src")).toStdString()};
    request.destinations = {native(path("Disc/Src")).toStdString()};
    request.confirm = false;
    shell::CopyPlan plan;
    QVERIFY(!shell::CopyPlanner(prompts, progress).plan(request, plan).failed());
    QStringList planned;
    // Cuts the prefix up to and including "Src/", so a planned source becomes "g00/s00/f0" and can
    // be compared with the walk. The comparison covers order as well as content, over 12 * 12 * 3
    // = 432 files.
    for (size_t i = 0; i < plan.files.size(); ++i)
        planned << QString::fromStdString(plan.file(i).source).mid(path("Src/").size());
    QCOMPARE(planned, walk);
    // The root, 12 groups and 144 sets make 157 folders.
    QCOMPARE(plan.folders.size(), size_t(1 + 12 + 12 * 12));

    // Two dead links, one early and one in the very last folder of the walk. Reading ahead may
    // come upon the later one first, yet the message must name g02/s05, so the result does not
    // vary with thread timing.
    QVERIFY(QFile::link(path("none"), path("Src/g02/s05/gone")));
    QVERIFY(QFile::link(path("none"), path("Src/g11/s11/gone")));
    shell::CopyPlan failed;
    const shell::Outcome outcome = shell::CopyPlanner(prompts, progress).plan(request, failed);
    QVERIFY(outcome.failed());
    QVERIFY2(outcome.message.contains(path("Src/g02/s05/gone")), qPrintable(outcome.message));
}

// A scan read ahead must equal one made on the spot, including its failures: a folder that is
// missing, and an entry whose target is missing.
void TestShellCopy::folderScansGiveWhatAReadGives()
{
    makeTree(path("T"), {"a/1=x", "a/2=x", "b/3=x", "c/4=x"});
    QVERIFY(QFile::link(path("none"), path("T/c/dead")));
    const QStringList folders{"T/a", "T/b", "T/c", "Missing"};
    {
        shell::FolderScans scans(3);
        // Requested in reverse and taken in forward order, so a result must be matched by its
        // folder and not by its position in the queue.
        for (auto at = folders.crbegin(); at != folders.crend(); ++at)
            scans.prefetch(native(path(*at)).toStdString());
        for (const QString &folder : folders) {
            const std::string where = native(path(folder)).toStdString();
            const shell::FolderScan ahead = scans.take(where);
            const shell::FolderScan now = shell::FolderScans::scan(where);
            QCOMPARE(ahead.error, now.error);
            QCOMPARE(ahead.names, now.names);
            QCOMPARE(ahead.statErrors, now.statErrors);
            // Stats run parallel to names, so equal inode numbers show that each index still
            // describes the same entry.
            for (size_t i = 0; i < now.names.size(); ++i)
                QCOMPARE(ahead.stats[i].st_ino, now.stats[i].st_ino);
        }
        // The loop has already taken this folder and T/c. Taking them again must still give a full
        // answer.
        QCOMPARE(scans.take(native(path("Missing")).toStdString()).error, ENOENT);
        const shell::FolderScan c = scans.take(native(path("T/c")).toStdString());
        QCOMPARE(c.names, (std::vector<std::string>{"4", "dead"}));
        // Errors are kept per name: file 4 is fine and gets 0, while the dead link gets ENOENT
        // without hiding its neighbour.
        QCOMPARE(c.statErrors, (std::vector<int>{0, ENOENT}));
    }
    // Read ahead and never taken: ending the walk does not wait for it.
    shell::FolderScans left(2);
    // Of these paths, T/a/1 and T/a/2 are files and the others do not exist. None is taken, so
    // "left" is destroyed with requests possibly still waiting.
    for (int i = 0; i < 200; ++i)
        left.prefetch(native(path(QStringLiteral("T/a/%1").arg(i))).toStdString());
}

#include "tst_shell_copy.moc"
