#pragma once

#include <QLocale>

namespace quenlo {

// The platform's texts (message box captions and buttons, file dialogs, the shell's windows and
// errors) in Russian under a Russian locale, from Qt's translation and ours; under any other
// locale they stay English. The program's own texts are Russian either way. True when a
// translation was loaded; calling it again changes nothing.
bool installTranslations(const QLocale &locale = QLocale::system());

} // namespace quenlo
