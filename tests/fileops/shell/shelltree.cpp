/*
 * Turns text entries into folders and files on disk, parents first; a failed check only leaves
 * this helper, so the remaining entries are not made and the caller goes on.
 */
#include "shelltree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

namespace quenlo::testing {

void makeTree(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // The first '=' splits: "a=b=c" writes "b=c" into a.
        const qsizetype eq = entry.indexOf(u'=');
        const QString relative = eq < 0 ? entry : entry.left(eq);
        const QString path = root + u'/' + relative;
        if (eq < 0) {
            QVERIFY2(QDir().mkpath(path), qPrintable(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(entry.mid(eq + 1).toUtf8());
    }
}

} // namespace quenlo::testing
