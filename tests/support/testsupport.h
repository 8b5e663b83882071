#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo::testing {

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Creates the missing folders on the way, then the file: with these bytes, or of this size.
void makeFile(const QString &path, const QByteArray &bytes);
void makeFile(const QString &path, qint64 size);

// Makes a folder (or file) refuse writes, even for root (the immutable flag then). Returns
// false when this machine cannot do it; undo with makeWritable.
bool makeReadOnly(const QString &path);
void makeWritable(const QString &path);

} // namespace quenlo::testing
