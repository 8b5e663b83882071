/*
 * Drives the wizard for the tests through its real controls. The constructor points AppDir at a
 * temporary folder and makes boxes headless; open() must come next, since the other steps use the
 * window it creates. Page5Fixture builds on these steps to arrive at page 5 with one program
 * recorded.
 */
#include "wizardfixture.h"

#include "base/appdir.h"
#include "testsupport.h"
#include "catalogue/catalogue.h"
#include "wizard/page3programs.h"
#include "wizard/pagecontainer.h"
#include "wizard/page2target.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quenlo::testing {

WizardFixture::WizardFixture()
{
    setAppDirForTesting(m_appDir.path());
    MessageBoxes::reset();
    MessageBoxes::setHeadless(true);
}

WizardFixture::~WizardFixture()
{
    // The window goes first, while AppDir and the headless boxes are still in place for anything
    // it does on closing.
    m_form.reset();
    MessageBoxes::reset();
    setAppDirForTesting(QString());
}

TForm1 &WizardFixture::open(const std::optional<QByteArray> &list)
{
    if (list)
        writeBytes(appDir() + "list", *list);
    m_form = std::make_unique<TForm1>();
    m_form->show();
    // A window that is not exposed only gives a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("the main window was not exposed");
    return *m_form;
}

int WizardFixture::page() const
{
    return m_form->Tab->currentIndex() + 1;
}

void WizardFixture::clickButton(const QString &name)
{
    auto *button = child<QPushButton>(name);
    // A failed check returns from this function only, so callers confirm the move with page().
    QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void WizardFixture::reachPage3(const QString &targetDir, const QString &capacity)
{
    // Also works from page 2, where Next must not be pressed early.
    if (page() == 1)
        next();
    m_form->page2->Create->click();
    m_form->page2->CrDir->setText(QDir::toNativeSeparators(targetDir));
    m_form->page2->Size->setText(capacity);
    next();
    QCOMPARE(page(), 3);
}

QString WizardFixture::buttons() const
{
    QString shown;
    if (m_form->Prev->isVisible())
        shown += u'B';
    if (m_form->Next->isVisible())
        shown += u'N';
    if (m_form->Finish->isVisible())
        shown += u'F';
    return shown;
}

Page5Fixture::Page5Fixture(const QString &capacity, const QString &programPath)
{
    QDir().mkpath(appDir() + "EXE");
    writeBytes(appDir() + "EXE/Autorun.exe", "MZ launcher");
    target = QDir::toNativeSeparators(scratch("Disc"));
    open("Games\r\n");
    reachPage3(target, capacity);
    makeFile(target + "/Games/Editor/editor.exe", "MZ editor");
    Catalogue &catalogue = *form().page3->catalogue;
    const QModelIndex program = catalogue.addFirst("Editor");
    catalogue.addChild(program, programPath);
    catalogue.addChild(program, "No Serial");
    next();
    next();
    QCOMPARE(page(), 5);
    // Drops boxes recorded on the way, so tests see only their own.
    MessageBoxes::takeShown();
}

QStringList Page5Fixture::targetFiles() const
{
    return QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace quenlo::testing
