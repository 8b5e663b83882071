#include "desktopdisc.h"

#include "wizard/imagedialogs.h"
#include "wizard/page5finish.h"
#include "wizard/tform1.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace quenlo::testing::desktopdisc {

// The burn asks Windows' burner, which the test prefix lacks unless a test puts it there: only
// the image's button goes as far as its dialog here.
void addEnterRows()
{
    QTest::newRow("Образ диска") << 5 << "Image" << false << int(Qt::Key_Return);
}

bool answerCancelled(const QString &button, const QString &)
{
    if (button != "Image")
        return false;
    ImageDialogs::setNextFile(std::nullopt);
    return true;
}

void reset()
{
    ImageDialogs::reset();
}

void checkNames(TForm1 &form)
{
    const QList<std::pair<QWidget *, QString>> buttons{
        {form.page5->Image, "Образ диска…"},
        {form.page5->Burn, "Записать диск…"},
    };
    for (const auto &[widget, name] : buttons) {
        QVERIFY(widget);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    }
    LabelDialog labelDialog(&form, "Disc");
    auto *field = labelDialog.findChild<QWidget *>("Label");
    QVERIFY(field);
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
             QStringLiteral("Метка диска (до 16 знаков)"));
}

} // namespace quenlo::testing::desktopdisc
