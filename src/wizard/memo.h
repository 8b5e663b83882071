#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace quenlo {

// A read-only text field on a grey ground: words wrap, no scroll bars, not a tab stop.
QPlainTextEdit *makeMemo(QWidget *parent, const QString &name, const QString &text);

} // namespace quenlo
