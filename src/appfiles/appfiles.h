#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The two files beside the executable: "list" (the category list) and "Size" (the last capacity).
namespace quenlo::appfiles {

// Where the files are written: beside the executable, or the user's copies (base/appdir.h).
QString listPath();
QString sizePath();

// "list": items end at CR, LF or NUL; one CR then one LF is skipped; a NUL ends the text.
QStringList splitList(QByteArrayView bytes);
QByteArray joinList(const QStringList &items);

// What to save when another window may have saved the list since this one loaded it: the list
// on disk, with the items this window added since `loaded` appended (unless the disk holds
// them, letter case ignored) and the items it no longer holds taken out.
QStringList mergeList(const QStringList &onDisk, const QStringList &loaded, const QStringList &mine);

// "Size": the first line; a CR not followed by LF is dropped, 0x1A ends the text.
QString firstSizeLine(QByteArrayView bytes);

// Raise RuntimeError with the texts the user sees.
QStringList LoadList();                  // "Cannot open file "%s". %s"
void SaveList(const QStringList &items); // "Cannot create file "%s". %s", "Stream write error"
// Reads, merges (mergeList) and writes the list under a lock on its folder, so that two windows
// keep each other's categories. Returns what was saved.
QStringList SaveListMerged(const QStringList &loaded, const QStringList &items);
void WriteSizeFile(const QString &text); // I/O error texts
QString ReadSizeFile();                  // I/O error texts ("File not found")

} // namespace quenlo::appfiles
