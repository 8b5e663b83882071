#include "translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace quenlo {

bool installTranslations(const QLocale &locale)
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return installed;
    // Only Russian: the program's own texts are Russian, and a third language beside them
    // would be a mix of two that the user may not read.
    if (locale.language() != QLocale::Russian)
        return false;
    for (const char *name : {"qtbase", "quenlo"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian), QString::fromLatin1(name), QStringLiteral("_"),
                             QStringLiteral(":/i18n")))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    installed = true;
    return true;
}

} // namespace quenlo
