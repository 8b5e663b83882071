#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo::testing {

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// Makes a folder (or file) refuse writes, even for root (the immutable flag then). Returns
// false when this machine cannot do it; undo with makeWritable.
bool makeReadOnly(const QString &path);
void makeWritable(const QString &path);

} // namespace quenlo::testing
