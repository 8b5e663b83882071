/*
 * Supplies the Enter test with its rows for the image and burn buttons, scripts their dialogs to
 * be cancelled, and checks the names both carry for a screen reader. The rows go into a table
 * whose columns the caller has already declared. answerCancelled has to run before the key press,
 * since a click opens the dialog at once, and reset after it, because the scripted answers are
 * static state that would otherwise reach the next row.
 */
#include "desktopdisc.h"

#include "disc/burn/burndrive.h"
#include "wizard/burndialog.h"
#include "wizard/imagedialogs.h"
#include "wizard/page5finish.h"
#include "wizard/tform1.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace quenlo::testing::desktopdisc {

void addEnterRows()
{
    // The key is cast to int because QTest checks each value against the type its column was
    // declared with.
    QTest::newRow("Образ диска") << 5 << "Image" << false << int(Qt::Key_Return);
    QTest::newRow("Записать диск") << 5 << "Burn" << false << int(Qt::Key_Enter);
}

bool answerCancelled(const QString &button, const QString &image)
{
    if (button == "Image") {
        ImageDialogs::setNextFile(std::nullopt);
        return true;
    }
    if (button == "Burn") {
        // For an image at /tmp/x/disc.iso the one address scanned is "stdio:/tmp/x/disc.iso", so a
        // real drive plays no part.
        disc::BurnDrives::setScanAddresses({"stdio:" + image});
        BurnDialogs::setNextChoice(std::nullopt);
        return true;
    }
    return false;
}

void reset()
{
    disc::BurnDrives::clearScanAddresses();
    ImageDialogs::reset();
    BurnDialogs::reset();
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
    // The disc dialogs' fields are named after the captions beside them.
    LabelDialog labelDialog(&form, "Disc");
    // Neither dialog is shown: names can be read from hidden widgets. As locals, both are gone
    // before the form that is their parent.
    BurnDialog burnDialog(&form, {}, "Disc", {});
    const QList<std::tuple<QDialog *, QString, QString>> fields{
        {&labelDialog, "Label", "Метка диска (до 16 знаков)"},
        {&burnDialog, "Drive", "Привод"},
        {&burnDialog, "Speed", "Скорость"},
        {&burnDialog, "Label", "Метка диска (до 16 знаков)"},
        {&burnDialog, "Simulate", "Пробная запись (без лазера, диск не меняется)"},
        {&burnDialog, "Verify", "Проверить диск после записи"},
        {&burnDialog, "Refresh", "Обновить"},
        {&burnDialog, "OK", "Записать"},
    };
    for (const auto &[window, control, name] : fields) {
        auto *widget = window->findChild<QWidget *>(control);
        QVERIFY2(widget, qPrintable(control));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible, qPrintable(control));
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(&burnDialog)->role(), QAccessible::Dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(&burnDialog)->text(QAccessible::Name),
             QStringLiteral("Запись диска"));
}

} // namespace quenlo::testing::desktopdisc
