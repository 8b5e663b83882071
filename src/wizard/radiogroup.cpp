/*
 * Keeps the Tab stop of a radio group on its checked button, once at the call and again after each
 * change of selection.
 */
#include "radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace quenlo {

namespace {

void moveTabStop(QButtonGroup *group)
{
    // With nothing checked the policies stay as they are, so the group remains reachable.
    QAbstractButton *checked = group->checkedButton();
    if (!checked)
        return;
    for (QAbstractButton *button : group->buttons()) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        // Only the Tab bit changes; focus by click is kept.
        button->setFocusPolicy(button == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                 : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

} // namespace

void tabStopOnChecked(QButtonGroup *group)
{
    moveTabStop(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton *, bool on) {
        if (on)
            moveTabStop(group);
    });
}

} // namespace quenlo
