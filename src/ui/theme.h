#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <type_traits>
#include <utility>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QWidget;
class QLineEdit;

// The look shared by the windows: font, the system colours, the pictures we draw.
namespace quenlo::theme {

// The system sans-serif at 11 pixels, in place of "MS Sans Serif" 8 pt.
QFont windowFont();
// The light grey of disabled edit boxes and read-only text fields.
QColor scrollBarColour();
QColor windowColour();

// Places a control as designed: the given position and size; a label grows to fit its text.
void place(QWidget *widget, int left, int top, int width, int height);

// Creates a control on `page` with its name and its designed place; `args` go before the parent
// (a caption, for most controls).
template <typename Control, typename... Args>
Control *control(QWidget *page, const char *name, QRect designed, Args &&...args)
{
    auto *made = new Control(std::forward<Args>(args)..., page);
    made->setObjectName(QString::fromLatin1(name));
    place(made, designed.x(), designed.y(), designed.width(), designed.height());
    // Some designed captions end in a blank; a screen reader should not read it.
    if constexpr (std::is_base_of_v<QAbstractButton, Control>)
        if (const QString text = made->text(); text != text.trimmed())
            made->setAccessibleName(text.trimmed());
    return made;
}
// Enabled edit boxes in the window colour, disabled ones in the scroll-bar colour.
void setEditEnabled(QLineEdit *edit, bool enabled);
void setBackground(QWidget *widget, const QColor &colour);
// The caption of a dialog's field: its buddy, and the field's name for assistive tools (the
// caption without its colon, as the wizard's own fields are named).
QLabel *fieldLabel(const QString &caption, QWidget *field);
// A dialog's button row: `acceptText` (without one, the platform's OK) accepts, the platform's
// Cancel rejects; the platform's buttons speak the user's language where Qt's translation is
// loaded. The buttons are named "OK" and "Cancel" whatever their text.
QDialogButtonBox *acceptCancelButtons(QDialog *dialog, const QString &acceptText = QString());

QIcon compactDiscIcon(); // 32 × 32, 16 colours
// The same disc at any size: pixel for pixel at 32, smoothed at other sizes (the menu's icons;
// packaging/quenlo.svg draws the same shapes).
QImage compactDiscImage(int size);
QPixmap yellowFolderPicture(); // 23 × 20

} // namespace quenlo::theme
