/*
 * Stores a program as a top-level catalogue entry with two children, path first and serial second,
 * and reads the paths back by that fixed row.
 */
#include "programrecords.h"

#include "catalogue/core/programrecord.h"

namespace quenlo {

QModelIndex addProgramRecord(Catalogue &catalogue, const QString &name, const QString &path,
                             const std::optional<QString> &serial)
{
    static_assert(record::kPathRow == 0 && record::kSerialRow == 1, "children are appended in row order");
    const QModelIndex program = catalogue.addFirst(name);
    catalogue.addChild(program, path);
    const QString none = QString::fromLatin1(record::kNoSerial.data(), qsizetype(record::kNoSerial.size()));
    catalogue.addChild(program, serial.value_or(none));
    return program;
}

QStringList programPaths(const Catalogue &catalogue, const QModelIndex &except)
{
    QStringList paths;
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        const QModelIndex program = catalogue.index(row, 0);
        // An entry without children fails 0 > 0 and is skipped. The default `except` is an invalid
        // index, which equals no entry, so then nothing is left out.
        if (program != except && catalogue.rowCount(program) > record::kPathRow)
            paths << catalogue.text(catalogue.index(record::kPathRow, 0, program));
    }
    return paths;
}

} // namespace quenlo
