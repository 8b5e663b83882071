#pragma once

#include "ui/messagebox.h"
#include "testsupport.h"
#include "wizard/tform1.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace quenlo::testing {

// A main window of its own for each test: AppDir in a fresh folder, boxes answered by the seam.
class WizardFixture {
public:
    WizardFixture();
    ~WizardFixture();

    // Writes "list" (none: leaves the folder as it is), then creates and shows the window.
    TForm1 &open(const std::optional<QByteArray> &list = QByteArray());
    TForm1 &form() { return *m_form; }
    QString appDir() const { return m_appDir.path() + "/"; }
    QString scratch(const QString &name) const { return m_scratch.filePath(name); }

    template <typename T>
    T *child(const QString &name) const
    {
        T *found = m_form->findChild<T *>(name);
        if (!found)
            qWarning("no control named %s", qPrintable(name));
        return found;
    }

    int page() const;
    void clickButton(const QString &name);
    void next() { clickButton("Next"); }
    void back() { clickButton("Prev"); }
    // Page 2 in create mode with a new folder, typed as the platform writes paths, and the
    // capacity, then Next to page 3.
    void reachPage3(const QString &targetDir, const QString &capacity);
    // What the buttons below the pages show: "B", "N", "F" for each visible one.
    QString buttons() const;
    // What went to the desktop's trash, which is the test's own (none on Windows).
    std::optional<QStringList> trashed() const { return m_trash.trashed(); }

private:
    QTemporaryDir m_appDir;
    QTemporaryDir m_scratch;
    QTemporaryDir m_home;
    ScratchTrash m_trash{m_home.path()};
    std::unique_ptr<TForm1> m_form;
};

// The shell's own error window after a copy it refused, as `shown` recorded it: one of the
// program's boxes from the Linux shell layer; none on Windows, whose shell shows a window of its
// own (wizardfixture_<platform>.cpp).
void expectShellErrorWindow(const QList<MessageBoxes::Shown> &shown);

// Page 5 reached with a launcher in AppDir and one program copied into the target folder "Disc"
// and recorded in the catalogue under `programPath` (which may name a file that is not there).
class Page5Fixture : public WizardFixture {
public:
    explicit Page5Fixture(const QString &capacity = "700", const QString &programPath = "Games\\Editor\\editor.exe");

    QString target; // as typed on page 2
    // The files at the top of the target folder, hidden ones included.
    QStringList targetFiles() const;
};

} // namespace quenlo::testing
