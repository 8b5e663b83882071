#pragma once

#include "catalogue.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <optional>

// Program records in the wizard's catalogue; their shape is catalogue/core/programrecord.h.
namespace quenlo {

// A new record before all others: the name, then the path and the serial (none: "No Serial").
QModelIndex addProgramRecord(Catalogue &catalogue, const QString &name, const QString &path,
                             const std::optional<QString> &serial);

// The path entry of every program record but `except`'s; a record without one adds nothing.
QStringList programPaths(const Catalogue &catalogue, const QModelIndex &except = {});

} // namespace quenlo
