#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// The names below a program's folder that a Windows disc cannot hold, found before Add copies.
namespace quenlo {

struct SourceNames {
    QStringList offences; // "relative/path — the rule", the first few
    qsizetype count = 0;  // all of them
    bool cancelled = false;
};

// Walks `folder` as the copy does (links followed, a folder already on the way not entered
// again): every name by the disc's rule, names equal but for case in one folder, and paths
// longer than Joliet keeps once the folder lies `discPrefixLength` characters below the disc's
// root. With a `destination` that exists, also the names that it already holds in another
// letter case, which the copy would put beside them. `visit` is told each folder and answers
// false to stop.
SourceNames offendingSourceNames(const QString &folder, qsizetype discPrefixLength, int shown,
                                 const std::function<bool(const std::string &)> &visit,
                                 const QString &destination = QString());

} // namespace quenlo
