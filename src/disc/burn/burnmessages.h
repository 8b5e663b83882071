#pragma once

#include <QString>
#include <QtGlobal>

// The burner's own texts (Russian, as every text of the program's own windows).
namespace quenlo::disc::texts {

QString noDrive();
// libburn could not be loaded: `library` its file name, `detail` the loader's reason.
QString libraryMissing(const QString &library, const QString &detail);
QString noAccess(const QString &device);
QString busy(const QString &drive);
QString noMedium(const QString &drive);
QString notWritable(const QString &drive, const QString &profile);
QString overburn(qint64 imageBytes, qint64 freeBytes);
QString askToBlank(const QString &drive, const QString &profile);
QString writeFailed(const QString &detail);
QString blankFailed(const QString &detail);
QString cancelled();
QString verifyMismatch();
// `problems`: the paths of the files that changed.
QString changedDuringBurn(const QStringList &problems);
QString verifyReadFailed(const QString &detail);

} // namespace quenlo::disc::texts
