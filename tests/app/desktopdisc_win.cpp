#include "desktopdisc.h"

#include "wizard/page5finish.h"
#include "wizard/tform1.h"

#include <QTest>

namespace quenlo::testing::desktopdisc {

void addEnterRows() {}

bool answerCancelled(const QString &, const QString &)
{
    return false;
}

void reset() {}

void checkNames(TForm1 &form)
{
    // No disc image or burning on Windows: the folder is burnt with the system's own tool.
    QVERIFY(!form.page5->Image);
    QVERIFY(!form.page5->Burn);
}

} // namespace quenlo::testing::desktopdisc
