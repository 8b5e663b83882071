#pragma once

class QButtonGroup;

namespace quenlo {

// Tab enters a radio group at its selected button, as on Windows, and the group is one stop.
// Qt makes the last focused button the stop, so until the user has been in the group, Tab
// would land on its first button whatever is selected.
void tabStopOnChecked(QButtonGroup *group);

} // namespace quenlo
