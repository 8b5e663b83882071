/*
 * Gives the main window and the folder picker their accessibility roles through a factory that Qt
 * asks by class name. The factory is installed once, however often installWindowRoles is called.
 */
#include "windowroles.h"

#include "picker/topendir.h"
#include "wizard/tform1.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quenlo {
namespace {

QAccessibleInterface *windowRole(const QString &className, QObject *object)
{
    if (className == QLatin1String(TForm1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String(TOpenDir::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    // Null passes the object on, so other widgets keep the interface Qt would give them.
    return nullptr;
}

} // namespace

void installWindowRoles()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(windowRole);
        installed = true;
    }
}

} // namespace quenlo
