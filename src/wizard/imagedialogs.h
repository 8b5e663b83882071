#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

namespace quenlo {

// Where the disc image goes: a save dialog with the one filter "Образ диска (*.iso)", opening
// on `suggested`. Asks before replacing an existing file.
std::optional<QString> askImageFile(QWidget *parent, const QString &suggested);

// The caption of the volume label's field, in every dialog that asks for one.
QString labelFieldCaption();

// The volume label of the image: refuses, with a message and staying open, a label that cannot
// be stored.
class LabelDialog : public QDialog {
    Q_OBJECT
public:
    LabelDialog(QWidget *parent, const QString &label);

    static std::optional<QString> ask(QWidget *parent, const QString &label);

    void accept() override;
    QString label() const;

private:
    QLineEdit *m_edit;
};

// Test seams: the next asks answer these without showing a window.
namespace ImageDialogs {
void setNextFile(std::optional<QString> answer);
void setNextLabel(std::optional<QString> answer);
void reset();
} // namespace ImageDialogs

} // namespace quenlo
