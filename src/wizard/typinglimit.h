#pragma once

#include <QValidator>

class QLineEdit;

namespace quenlo {

// Limits what the user can type without cutting a longer text the program puts in with setText
// (QLineEdit::setMaxLength would cut it).
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(QLineEdit *edit, int limit);
    State validate(QString &input, int &pos) const override;

private:
    int m_limit;
    int m_current = 0;
};

} // namespace quenlo
