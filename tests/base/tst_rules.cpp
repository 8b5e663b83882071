// The widget-free rules every subsystem stands on: integers, paths, the code page, error texts.
#include "base/codepage.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/strtoint.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace quenlo;

// Checks the rules for reading integers, splitting and joining paths, converting Windows-1251 and
// wording file errors, with plain values and no window. Qt Test runs the private slots one after
// another; a slot whose name ends in _data fills a table, and the slot of the same name without
// the suffix then runs once per row, fetching the columns by name. Column names and types in the
// two halves must therefore agree. The class has no fields, so nothing passes from one slot to the
// next. Rows whose outcome depends on the platform sit behind #ifdef.
class TestRules : public QObject {
    Q_OBJECT
private slots:
    void integerText_data();
    void integerText();
    void integerErrorNamesTheWholeText();

    void windowsPaths_data();
    void windowsPaths();
    void windowsDriveRoot_data();
    void windowsDriveRoot();
    void nativePaths_data();
    void nativePaths();
    void nativeJoin_data();
    void nativeJoin();
    void nativeParent_data();
    void nativeParent();
    void nativeInside_data();
    void nativeInside();
    void nativeComponents();
    void nativeBytes_data();
    void nativeBytes();

    void codePageRoundTripsEveryByte();
    void codePageRefusesWhatItCannotHold();

    void ioErrorTexts_data();
    void ioErrorTexts();
    void systemTextHasNoFullStop();
};

// The first group holds accepted texts, the second refused ones with 0 as a filler. Together they
// fix the form: leading SPACEs, at most one sign, an optional hexadecimal prefix ("$", "x", "X",
// "0x" or "0X"), then at least one digit and nothing after it. For example "$2BC" is 2*256 + 11*16
// + 12 = 700.
void TestRules::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "700" << true << 700;
    QTest::newRow("leading spaces") << "  700" << true << 700;
    QTest::newRow("plus") << "+700" << true << 700;
    QTest::newRow("leading zero") << "0700" << true << 700;
    QTest::newRow("dollar hex") << "$2BC" << true << 700;
    QTest::newRow("x hex") << "x2BC" << true << 700;
    QTest::newRow("X hex") << "X2bc" << true << 700;
    QTest::newRow("0x hex") << "0x2BC" << true << 700;
    QTest::newRow("0X hex") << "0X2bc" << true << 700;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit in an int, so the smallest value is built as -2147483647 - 1. The
    // column is declared int, and a value of another type would not match it.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("many zeros") << "000000000000000001" << true << 1;
    // Hexadecimal digits give a 32-bit pattern: $FFFFFFFF is 4294967295, and as a signed int that
    // is 4294967295 - 4294967296 = -1. Decimal text does not wrap like this, so "2147483648" is
    // refused below.
    QTest::newRow("hex all ones") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex sign bit") << "$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("negated hex") << "-$10" << true << -16;
    // The sign is applied after the pattern has become an int: the digits give -1, and the minus
    // turns that into 1.
    QTest::newRow("negated hex all ones") << "-$FFFFFFFF" << true << 1;
    // Leading zeros do not count towards the 32-bit limit. This text has nine digits and is 16;
    // "$100000000" below also has nine, but needs 33 bits and is refused.
    QTest::newRow("hex leading zeros") << "$000000010" << true << 16;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    // Only SPACEs are skipped, and only at the front. A parser that trimmed white space at both
    // ends first would wrongly accept this row and the two after it.
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("tab before") << "\t12" << false << 0;
    QTest::newRow("nbsp before") << QString(QChar(0xA0)) + "12" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    QTest::newRow("prefix only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    QTest::newRow("bad hex digit") << "$2G" << false << 0;
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("below min") << "-2147483649" << false << 0;
    QTest::newRow("hex too big") << "$100000000" << false << 0;
    QTest::newRow("decimal point") << "7.5" << false << 0;
    // U+0663 counts as a digit for Unicode-aware tests such as QChar::isDigit, so the parser has
    // to compare with the ASCII digits themselves.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << false << 0;
}

void TestRules::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = TryStrToInt(text);
    QCOMPARE(parsed.has_value(), valid);
    // A failed QCOMPARE leaves the function, so here has_value() is known to equal valid. Refused
    // rows stop at this point: there is no result to dereference, and their value column means
    // nothing.
    if (valid)
        QCOMPARE(*parsed, value);
}

// The trailing SPACE makes " 12 " invalid, and the message must quote the input as it was given,
// with both SPACEs, not a trimmed copy. QFAIL reports the case where StrToInt returns without
// throwing.
void TestRules::integerErrorNamesTheWholeText()
{
    try {
        StrToInt(QStringLiteral(" 12 "));
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), QStringLiteral("' 12 ' is not a valid integer value"));
    }
}

// The cut falls after the last "\" or ":". What follows is the name, and what comes before,
// delimiter included, is the directory, so directory + name gives the path again in every row. The
// folder is the directory without its closing backslash, except where the rows below show that it
// has to stay.
void TestRules::windowsPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::newRow("file in folder") << R"(C:\Games\Editor\editor.exe)"
                                    << R"(C:\Games\Editor)"
                                    << "editor.exe"
                                    << R"(C:\Games\Editor\)";
    // The backslash stays in the folder here, because "C:" alone would mean the current folder of
    // drive C and not its root.
    QTest::newRow("file in root") << R"(C:\editor.exe)"
                                  << R"(C:\)"
                                  << "editor.exe"
                                  << R"(C:\)";
    QTest::newRow("trailing backslash") << R"(C:\Games\Editor\)"
                                        << R"(C:\Games\Editor)"
                                        << ""
                                        << R"(C:\Games\Editor\)";
    // ":" ends the folder part too, and it is kept: "D:" still says which drive the name belongs
    // to.
    QTest::newRow("drive relative") << "D:editor.exe"
                                    << "D:"
                                    << "editor.exe"
                                    << "D:";
    QTest::newRow("no delimiter") << "editor.exe"
                                  << ""
                                  << "editor.exe"
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("leading backslash") << R"(\editor.exe)"
                                       << R"(\)"
                                       << "editor.exe"
                                       << R"(\)";
    QTest::newRow("unc") << R"(\\server\share\Tools\a.exe)"
                         << R"(\\server\share\Tools)"
                         << "a.exe"
                         << R"(\\server\share\Tools\)";
    // The closing backslash is dropped only when the character before it is no delimiter itself.
    // Here it follows another backslash, so folderPart leaves both and equals the directory.
    QTest::newRow("doubled backslash") << R"(C:\a\\b)"
                                       << R"(C:\a\\)"
                                       << "b"
                                       << R"(C:\a\\)";
}

void TestRules::windowsPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, directory);
    QCOMPARE(winpath::folderPart(path), folder);
    QCOMPARE(winpath::fileName(path), name);
    QCOMPARE(winpath::directoryWithDelimiter(path), directory);
}

// A root comes back only for text that starts with an ASCII letter, ":" and a slash of either
// kind; the other rows expect an empty text. The result is normalised to a capital letter and a
// backslash, so "d:\Disc" gives "D:\" and "C:/Disc" gives "C:\".
void TestRules::windowsDriveRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::newRow("folder on a drive") << R"(D:\Disc)"
                                       << R"(D:\)";
    QTest::newRow("root alone") << R"(C:\)"
                                << R"(C:\)";
    QTest::newRow("lower-case letter") << R"(d:\Disc)"
                                       << R"(D:\)";
    QTest::newRow("forward slash") << "C:/Disc"
                                   << R"(C:\)";
    QTest::newRow("drive without root") << "C:"
                                        << "";
    // "C:Disc" is relative to the current folder of drive C, so it names no root although it
    // begins with a drive.
    QTest::newRow("drive-relative folder") << "C:Disc"
                                           << "";
    QTest::newRow("share") << R"(\\server\share\Disc)"
                           << "";
    // The drive letter is only the fifth character here. The start of the text decides, so
    // searching for ":\" anywhere would break this row.
    QTest::newRow("device path") << R"(\\?\C:\Disc)"
                                 << "";
    QTest::newRow("root of the current drive") << R"(\Disc)"
                                               << "";
    QTest::newRow("relative") << "Disc"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("digit for a letter") << R"(1:\Disc)"
                                        << "";
    // This letter passes a Unicode test such as QChar::isLetter, so the check has to be for A to Z
    // in either case.
    QTest::newRow("non-Latin letter") << R"(Д:\Disc)"
                                      << "";
    QTest::newRow("Linux path") << "/home/user/Disc"
                                << "";
}

void TestRules::windowsDriveRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QCOMPARE(winpath::driveRoot(path), root);
}

// "/" delimits on every platform, "\" only on Windows, and ":" on none. An empty folder means that
// the path has no delimiter at all; it is not a root, whereas "/" is.
void TestRules::nativePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderIsRoot");
    // With its last delimiter: the working folder ExecuteFile gives a program.
    QTest::addColumn<QString>("directory");
    QTest::newRow("file in folder") << "/games/editor/editor.exe"
                                    << "/games/editor"
                                    << "editor.exe" << false << "/games/editor/";
    QTest::newRow("file in root") << "/editor.exe"
                                  << "/"
                                  << "editor.exe" << true << "/";
    QTest::newRow("trailing slash") << "/games/editor/"
                                    << "/games/editor"
                                    << "" << false << "/games/editor/";
    QTest::newRow("root") << "/"
                          << "/"
                          << "" << true << "/";
    QTest::newRow("relative") << "editor.exe"
                              << ""
                              << "editor.exe" << false << "";
    QTest::newRow("colon is no delimiter") << "/d:/x"
                                           << "/d:"
                                           << "x" << false << "/d:/";
#ifdef Q_OS_WIN
    // As a user types them: "\" delimits too, and a drive's root keeps its delimiter.
    QTest::newRow("typed") << R"(C:\Games\Editor\editor.exe)"
                           << R"(C:\Games\Editor)"
                           << "editor.exe" << false << R"(C:\Games\Editor\)";
    QTest::newRow("typed, in a drive's root") << R"(C:\editor.exe)"
                                              << R"(C:\)"
                                              << "editor.exe" << true << R"(C:\)";
    // Letter case and slash come back as they were given, while winpath::driveRoot would turn the
    // same start into "C:\".
    QTest::newRow("dialog's, in a drive's root") << "c:/editor.exe"
                                                 << "c:/"
                                                 << "editor.exe" << true << "c:/";
    QTest::newRow("mixed") << R"(C:\Disc/Games\x.exe)"
                           << R"(C:\Disc/Games)"
                           << "x.exe" << false << R"(C:\Disc/Games\)";
    QTest::newRow("typed folder") << R"(C:\Games\Editor\)"
                                  << R"(C:\Games\Editor)"
                                  << "" << false << R"(C:\Games\Editor\)";
    QTest::newRow("current drive's root") << R"(\editor.exe)"
                                          << R"(\)"
                                          << "editor.exe" << true << R"(\)";
    QTest::newRow("network") << R"(\\server\share\a.exe)"
                             << R"(\\server\share)"
                             << "a.exe" << false << R"(\\server\share\)";
    // Not a root: "D:" is that drive's current folder; the name rules refuse the ":".
    QTest::newRow("drive relative") << "D:editor.exe"
                                    << ""
                                    << "D:editor.exe" << false << "";
#else
    // Outside Windows a file name may contain a backslash, so "a\b" is a single folder. Turning
    // backslashes into slashes before the cut would lead to another file.
    QTest::newRow("backslash is a name character") << R"(/a\b/c.exe)"
                                                   << R"(/a\b)"
                                                   << "c.exe" << false << R"(/a\b/)";
    QTest::newRow("backslash alone") << R"(C:\editor.exe)"
                                     << ""
                                     << R"(C:\editor.exe)" << false << "";
#endif
}

void TestRules::nativePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QCOMPARE(nativepath::folderPart(path), folder);
    QCOMPARE(nativepath::fileName(path), name);
    // fileName takes text or encoded bytes, and cutting before or after encoding must give the
    // same name. With UTF-8 that holds for non-ASCII names too, because the byte of "/" never
    // occurs inside a longer sequence.
    QCOMPARE(nativepath::fileName(nativepath::encode(path)), nativepath::encode(name));
    // QTEST fetches the named column itself, which is why folderIsRoot and directory have no
    // QFETCH above. isRoot is given the expected folder, which the first comparison has already
    // matched with folderPart's result.
    QTEST(nativepath::isRoot(folder), "folderIsRoot");
    QTEST(nativepath::directoryWithDelimiter(path), "directory");
}

// The engines' byte paths and the windows' texts must follow the same rules.
void TestRules::nativeJoin_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("folder") << "/t/Games"
                            << "editor.exe"
                            << "/t/Games/editor.exe";
    // The root already ends in the delimiter, so no second one is added; the result must not be
    // "//Files.txt".
    QTest::newRow("root") << "/"
                          << "Files.txt"
                          << "/Files.txt";
    QTest::newRow("empty name") << "/t"
                                << ""
                                << "/t/";
    // Unlike the root, "/t/" gets another slash although it ends in one. A caller that wants a
    // single slash has to pass the folder without its own.
    QTest::newRow("after an empty part, plain concatenation") << "/t/"
                                                              << "Editor"
                                                              << "/t//Editor";
    // An empty folder still gets the slash, so the relative name "x" becomes the absolute "/x".
    // Callers have to deal with a missing folder before they join.
    QTest::newRow("empty folder") << ""
                                  << "x"
                                  << "/x";
    QTest::newRow("relative") << "a"
                              << "b"
                              << "a/b";
}

void TestRules::nativeJoin()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(nativepath::join(folder, name), joined);
    QCOMPARE(nativepath::join(folder.toStdString(), name.toStdString()), joined.toStdString());
}

// The bytes are wrapped in QByteArray because Qt Test stores a bare literal as a QString, which
// would not match the column's type.
void TestRules::nativeBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "/home/u/Disc" << QByteArray("/home/u/Disc");
    // "/tmp/" takes 5 bytes and each of the four Cyrillic letters takes two, so 9 characters
    // become 13 bytes.
    QTest::newRow("cyrillic") << "/tmp/Игры" << QByteArray("/tmp/\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b");
    QTest::newRow("empty") << "" << QByteArray();
}

// The disk's bytes are UTF-8 here; both directions agree with each other.
void TestRules::nativeBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(nativepath::encode(text)), bytes);
    QCOMPARE(nativepath::decode(bytes.toStdString()), text);
    // A view that ends before the text's end reads only its own bytes.
    const std::string longer = bytes.toStdString() + "/tail";
    // For "/home/u/Disc" the view covers 12 of 17 bytes and no NUL follows it. A decode that
    // looked for a terminator instead of using the view's length would return "/home/u/Disc/tail".
    QCOMPARE(nativepath::decode(std::string_view(longer).substr(0, std::size_t(bytes.size()))), text);
}

void TestRules::nativeParent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("file in folder") << "/a/b"
                                    << "/a";
    QTest::newRow("in root") << "/a"
                             << "/";
    // The root is its own parent, so a loop that climbs with parent() must stop when the path no
    // longer changes.
    QTest::newRow("root") << "/"
                          << "/";
    // The whole run of slashes before the last name goes, so the result is "/a" and not "/a/". In
    // the next row the run is at the start, and one slash is left as the root.
    QTest::newRow("doubled slash") << "/a//b"
                                   << "/a";
    QTest::newRow("below the root, doubled") << "//a"
                                             << "/";
    QTest::newRow("relative") << "a/b"
                              << "a";
    // folderPart gives an empty text for a bare name, whereas parent gives ".", which the system
    // accepts as the current folder.
    QTest::newRow("bare name") << "a"
                               << ".";
}

void TestRules::nativeParent()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(nativepath::parent(path), parent);
    QCOMPARE(nativepath::parent(path.toStdString()), parent.toStdString());
}

// The two flags differ only where path and folder are the same: isInside then says false and
// isAtOrInside true.
void TestRules::nativeInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("atOrInside");
    QTest::newRow("below") << "/t/Games/Editor"
                           << "/t" << true << true;
    QTest::newRow("itself") << "/t"
                            << "/t" << false << true;
    // "/tools" begins with "/t", but the match does not end at a slash. A plain prefix test would
    // take it for a file inside the folder.
    QTest::newRow("name that only starts alike") << "/tools"
                                                 << "/t" << false << false;
    QTest::newRow("above") << "/t"
                           << "/t/Games" << false << false;
    // The folder already ends in its delimiter here, and so does "/t/" below. Adding a slash
    // before comparing would look for "//" or "/t//" and find nothing.
    QTest::newRow("below the root") << "/t"
                                    << "/" << true << true;
    QTest::newRow("the root itself") << "/"
                                     << "/" << false << true;
    QTest::newRow("folder given with a slash") << "/t/x"
                                               << "/t/" << true << true;
    QTest::newRow("beside") << "/u/x"
                            << "/t" << false << false;
}

void TestRules::nativeInside()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, inside);
    QFETCH(bool, atOrInside);
    QCOMPARE(nativepath::isInside(path, folder), inside);
    QCOMPARE(nativepath::isAtOrInside(path, folder), atOrInside);
    const std::string bytePath = path.toStdString(), byteFolder = folder.toStdString();
    QCOMPARE(nativepath::isAtOrInside(bytePath, byteFolder), atOrInside);
}

// Empty parts are dropped, so leading, doubled and closing slashes leave no trace: "/a//b/" and
// "a/b" give the same list. Whether a path was absolute cannot be told from its components.
void TestRules::nativeComponents()
{
    QCOMPARE(nativepath::components("/a//b/"), QStringList({"a", "b"}));
    QCOMPARE(nativepath::components("/"), QStringList());
    QCOMPARE(nativepath::components("a/b"), QStringList({"a", "b"}));
}

// Decoding must give exactly one character per byte, each different enough to be turned back.
// Windows-1251 leaves 0x98 undefined, yet that byte has to survive as well, or the last comparison
// fails.
void TestRules::codePageRoundTripsEveryByte()
{
    QByteArray all;
    // The counter is an int because an 8-bit one would never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1251::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0xC0), QChar(0x0410)); // А
    QCOMPARE(text.at(0xFF), QChar(0x044F)); // я
    const auto back = cp1251::encode(text);
    QVERIFY(back.has_value());
    QCOMPARE(*back, all);
}

// One character outside the code page refuses the whole text, even when the rest fits, as in "game
// " before the emoji. Nothing is replaced by "?" or a similar letter: "é" is not turned into "e",
// and encode returns no value.
void TestRules::codePageRefusesWhatItCannotHold()
{
    QVERIFY(cp1251::canEncode(QStringLiteral("Игры Games №1")));
    QVERIFY(!cp1251::canEncode(QString::fromUtf8("编辑器")));
    QVERIFY(!cp1251::canEncode(QString::fromUtf8("game 🎮")));
    QVERIFY(!cp1251::encode(QString::fromUtf8("é")).has_value());
}

// Several errno values share one text, so the rows show which causes a user cannot tell apart.
// Only ENOENT appears with both values of parentExists: the same code means a missing file when
// its folder exists, and a bad name when the folder is missing too.
void TestRules::ioErrorTexts_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<bool>("parentExists");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << ENOENT << true << "File not found";
    QTest::newRow("missing folder on the way") << ENOENT << false << "Invalid filename";
    QTest::newRow("not a folder") << ENOTDIR << true << "Invalid filename";
    QTest::newRow("name too long") << ENAMETOOLONG << true << "Invalid filename";
    QTest::newRow("too many files") << EMFILE << true << "Too many open files";
    QTest::newRow("too many in system") << ENFILE << true << "Too many open files";
    QTest::newRow("access") << EACCES << true << "File access denied";
    QTest::newRow("permission") << EPERM << true << "File access denied";
    QTest::newRow("read-only fs") << EROFS << true << "File access denied";
    QTest::newRow("is a folder") << EISDIR << true << "File access denied";
    QTest::newRow("no space") << ENOSPC << true << "Disk full";
#ifdef EDQUOT // Linux's; Windows' C library has none
    QTest::newRow("quota") << EDQUOT << true << "Disk full";
#endif
    QTest::newRow("too big") << EFBIG << true << "Disk full";
    // An errno without a text of its own is shown by number, taken from EIO itself so that the row
    // does not depend on the platform's value.
    QTest::newRow("other") << EIO << true << QStringLiteral("I/O error %1").arg(EIO);
}

void TestRules::ioErrorTexts()
{
    QFETCH(int, err);
    QFETCH(bool, parentExists);
    QFETCH(QString, text);
    // The temporary folder exists until the function returns, which makes it the existing parent;
    // "missing" is never created inside it. "Size" is not created in either case, since the error
    // number is passed in and no file has to be opened.
    QTemporaryDir dir;
    const QString path = parentExists ? dir.filePath("Size") : dir.filePath("missing/Size");
    QCOMPARE(ioErrorText(err, path), text);
}

// The system's wording varies with platform and language, so only its form is checked. It has to
// come without a full stop because cannotOpenText puts it at the end of a sentence of its own, and
// the last comparison builds that message from the same text.
void TestRules::systemTextHasNoFullStop()
{
    const QString text = systemErrorText(ENOENT);
    QVERIFY(!text.isEmpty());
    QVERIFY(!text.endsWith(u'.'));
    // The path as the platform writes it: "\x\list" on Windows.
    QCOMPARE(cannotOpenText("/x/list", ENOENT),
             QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators("/x/list")) + text);
}

// Creates a QCoreApplication but no QGuiApplication, so the tests run without a display. The moc
// file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
