#include "accessibility.h"

#include "picker/topendir.h"
#include "wizard/tform1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>

namespace quenlo {
namespace {

// Qt's own combo-box interface calls the box by its text on Linux; this one keeps what Qt's
// gives (the list of items as its first child, the text field as its second, the value and the
// open action) and takes the name the box was given.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {}

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The given name is returned without falling back to the text, which is reported as the
        // value instead.
        if (t == QAccessible::Name)
            return box()->accessibleName();
        if (t == QAccessible::Value)
            return box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // childCount, child and indexOfChild must agree on the numbering: the list is 0, and the text
    // field is 1 only while the box is editable.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QLineEdit *edit = box()->lineEdit();
        // Accessibility coordinates are screen coordinates, so they are mapped into the field
        // before the test. A point elsewhere on the box has no child and belongs to the box
        // itself.
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString &action) const override
    {
        return action == showMenuAction() || action == pressAction()
                   ? QComboBox::tr("Open the combo box selection popup")
                   : QString();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle the list, so repeating one closes what it opened.
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The inside of a text box: Qt shows it as an unnamed filler within the box. It is the box's own
// text area, and is called so.
class NamedViewport : public QAccessibleWidget {
public:
    explicit NamedViewport(QWidget *viewport)
        : QAccessibleWidget(viewport, QAccessible::Client)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->parentWidget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

bool isViewport(QObject *object)
{
    auto *area = object ? qobject_cast<QAbstractScrollArea *>(object->parent()) : nullptr;
    return area && area->viewport() == object;
}

QAccessibleInterface *ourInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TForm1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String(TOpenDir::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    // A frame drawn round the pages is a line to the eye, nothing to read.
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Separator);
    if (className == QLatin1String("QWidget") && isViewport(object))
        return new NamedViewport(static_cast<QWidget *>(object));
    if (className == QLatin1String("QComboBox")) {
        auto *box = qobject_cast<QComboBox *>(object);
        if (box && !box->accessibleName().isEmpty())
            return new NamedComboBox(box);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(ourInterface);
        installed = true;
    }
}

} // namespace quenlo
