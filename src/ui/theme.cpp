/*
 * Supplies the look shared by the windows: fonts, colours, placement, dialog parts and small
 * painted pictures. Colours come from here and reach widgets through their palettes, so an edit
 * box switched on or off is recoloured by the same call. The disc is painted once as an image at a
 * chosen size, and the icon is that image at 32. Widgets made here belong to a parent widget.
 */
#include "theme.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>

namespace quenlo::theme {

QFont windowFont()
{
    QFont font;
    // The families are tried in order; the style hint steers the fallback when none is installed.
    font.setFamilies(windowFontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QColor scrollBarColour()
{
    return QColor(0xD4, 0xD0, 0xC8);
}
QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    // A label only ever grows: designed 100 wide with a hint of 120, it gets 120. The hint depends
    // on text and font, so set both before placing.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QSize hint = label->sizeHint();
        width = std::max(width, hint.width());
        height = std::max(height, hint.height());
    }
    widget->setGeometry(left, top, width, height);
}

QLabel *fieldLabel(const QString &caption, QWidget *field)
{
    // The label shares the field's parent, so the field must already have one; without it the
    // label would be a window of its own.
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    QString name = caption;
    if (name.endsWith(u':'))
        name.chop(1);
    field->setAccessibleName(name);
    return label;
}

QDialogButtonBox *acceptCancelButtons(QDialog *dialog, const QString &acceptText)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *accept = acceptText.isEmpty() ? buttons->addButton(QDialogButtonBox::Ok)
                                               : buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    // Object names stay fixed while the button texts vary with the caller and the language.
    accept->setObjectName(QStringLiteral("OK"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // All three groups are set, since a disabled widget paints from its own group. Base is what an
    // edit box fills with, Window what the automatic background uses.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        palette.setColor(group, QPalette::Window, colour);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setEditEnabled(QLineEdit *edit, bool enabled)
{
    edit->setEnabled(enabled);
    setBackground(edit, enabled ? windowColour() : scrollBarColour());
}

QImage compactDiscImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn on a 32 × 32 grid in the 16 colours of the classic palette; smoothed only when scaled.
    if (size != 32) {
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawEllipse(1, 1, 29, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xFF, 0xFF));
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock: this wedge
    // runs from 30° to 80°, and the magenta one from 210° to 260° lies opposite.
    p.drawPie(4, 4, 23, 23, 30 * 16, 50 * 16);
    p.setBrush(QColor(0xFF, 0x00, 0xFF));
    p.drawPie(4, 4, 23, 23, 210 * 16, 50 * 16);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawPie(4, 4, 23, 23, 110 * 16, 30 * 16);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(11, 11, 9, 9);
    // Only the black ring is drawn here; the white hub beneath stays visible inside it.
    p.setBrush(Qt::transparent);
    p.setPen(QColor(0x00, 0x00, 0x00));
    p.drawEllipse(13, 13, 5, 5);
    p.end();
    return image;
}

QIcon compactDiscIcon()
{
    return QIcon(QPixmap::fromImage(compactDiscImage(32)));
}

QPixmap yellowFolderPicture()
{
    QPixmap pixmap(23, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor outline(0x80, 0x80, 0x80);
    p.setPen(outline);
    p.setBrush(QColor(0xFF, 0xD8, 0x40));
    p.drawRect(1, 3, 8, 3); // tab
    p.setBrush(QColor(0xFF, 0xE8, 0x70));
    // Painted after the tab to cover its lower edge. With the pen, the outline reaches x 21 and y
    // 18, inside the 23 × 20 picture.
    p.drawRect(1, 5, 20, 13); // body
    p.setPen(QColor(0xFF, 0xF8, 0xC0));
    p.drawLine(2, 6, 20, 6); // light edge
    p.end();
    return pixmap;
}

} // namespace quenlo::theme
