#include "wizardfixture.h"

namespace quenlo::testing {

// SHFileOperationW reports through its own window (wine's shows none); the program adds no box.
void expectShellErrorWindow(const QList<MessageBoxes::Shown> &shown)
{
    QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
}

} // namespace quenlo::testing
