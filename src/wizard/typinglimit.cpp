#include "typinglimit.h"

#include <QLineEdit>

namespace quenlo {

TypingLimit::TypingLimit(QLineEdit *edit, int limit)
    : QValidator(edit)
    , m_limit(limit)
{
    m_current = int(edit->text().size());
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_current = int(text.size()); });
    edit->setValidator(this);
}

QValidator::State TypingLimit::validate(QString &input, int &) const
{
    // A text longer than the limit may only shrink.
    return input.size() <= std::max(m_limit, m_current) ? Acceptable : Invalid;
}

} // namespace quenlo
