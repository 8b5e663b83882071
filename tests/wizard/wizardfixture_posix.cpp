/*
 * Checks that the refused copy left exactly one box, captioned "Error".
 */
#include "wizardfixture.h"

namespace quenlo::testing {

void expectShellErrorWindow(const QList<MessageBoxes::Shown> &shown)
{
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Error"));
}

} // namespace quenlo::testing
