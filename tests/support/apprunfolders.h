#pragma once

#include "base/appdir.h"
#include "ui/messagebox.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quenlo::testing {

// The set-up of a whole run of the program: for each test function a fresh program folder (the
// one "list", "Size" and EXE/ live in) and a scratch folder for the user's files, message boxes
// recorded instead of shown. A test class derives from it and calls startRun() in init() and
// endRun() in cleanup().
class AppRunFolders {
protected:
    void startRun()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid() && m_scratch->isValid());
        setAppDirForTesting(m_appDir->path());
        MessageBoxes::reset();
        MessageBoxes::setHeadless(true);
    }
    void endRun()
    {
        // A test may have made it read-only, as an installed program's folder is.
        makeWritable(m_appDir->path());
        setAppDirForTesting(QString());
    }

    QString appDir() const { return m_appDir->path(); }
    // Paths as the program writes and the user types them: "C:\...\Disc" on Windows.
    QString app(const QString &name) const { return QDir::toNativeSeparators(m_appDir->filePath(name)); }
    QString scratch(const QString &name) const { return QDir::toNativeSeparators(m_scratch->filePath(name)); }
    // A program file as the file dialog names it: with "/" on Windows too.
    QString picked(const QString &name) const { return m_scratch->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

} // namespace quenlo::testing
