/*
 * Builds a display-only text box that wraps at its own width and takes neither keyboard focus nor
 * text selection.
 */
#include "memo.h"

#include "ui/theme.h"

#include <QPlainTextEdit>

namespace quenlo {

QPlainTextEdit *makeMemo(QWidget *parent, const QString &name, const QString &text)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setPlainText(text);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both bars off nothing shows that text runs past the edge, so the caller must give the
    // memo enough height.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    theme::setBackground(memo, theme::scrollBarColour());
    memo->viewport()->setAutoFillBackground(true);
    return memo;
}

} // namespace quenlo
