#pragma once

// Driving the real windows of the program as a person does, for the start-up tests.
#include "wizard/filedialogs.h"
#include "wizard/pagecontainer.h"
#include "wizard/page3programs.h"
#include "wizard/tform1.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace quenlo::testing {

inline void click(QWidget *root, const QString &name)
{
    auto *button = root->findChild<QPushButton *>(name);
    QVERIFY2(button && button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline int page(const TForm1 &form)
{
    return form.Tab->currentIndex() + 1;
}

// Adds one program through page 3 as a person does: OpenFile, category, Add.
inline void addProgram(TForm1 &form, const QString &exe, const QString &category)
{
    FileOpenDialog::setNextAnswer(exe);
    click(&form, "OpenFile");
    form.page3->Cat->setEditText(category);
    click(&form, "Add");
}

} // namespace quenlo::testing
