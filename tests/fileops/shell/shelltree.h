#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Fixtures of the shell tests: folder trees made from a short description and read back.
namespace quenlo::testing {

// Every entry below `root`, by relative path: "dir 755", "file 644 <contents>", "link <target>".
// Times are left out; modes are the permission bits, on Windows "rw" or "ro" (the read-only
// attribute), and a reparse point is "link" with its tag.
QMap<QByteArray, QByteArray> treeOf(const QByteArray &root);

// Makes folders and files below root: "a/" a folder, "a/b=text" a file with that text, any
// missing folder on the way included.
void makeTree(const QString &root, const QStringList &entries);

// The modification time of a path in nanoseconds (links not followed), and setting it.
qint64 modifiedNs(const QByteArray &path);
bool setModified(const QByteArray &path, qint64 seconds);

} // namespace quenlo::testing
