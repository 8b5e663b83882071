#pragma once

#include "catalogue/catalogue.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Page 3 with a program folder to add, shared by the Add tests of both platforms.
namespace quenlo::testing {

// The catalogue as lines: one leading "-" per level.
inline QStringList tree(const Catalogue &catalogue)
{
    QStringList out;
    for (const auto &line : catalogue.lines())
        out << QString(line.depth, u'-') + line.text;
    return out;
}

inline QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline QColor labelColour(const Page3Programs &p)
{
    return p.Label4->palette().color(QPalette::WindowText);
}

struct AddFixture : WizardFixture {
    QString source; // the program's folder
    QString target;
    Page3Programs *p = nullptr;

    explicit AddFixture(const QString &capacity = "700", const QByteArray &list = "Tools\r\n")
    {
        source = scratch("src/Editor");
        makeFile(source + "/editor.exe", QByteArray(1000, 'x'));
        makeFile(source + "/data/level1.dat", QByteArray(500, 'x'));
        target = scratch("Disc");
        open(list);
        reachPage3(target, capacity);
        p = form().page3;
    }
    void fill(const QString &fileDir, const QString &name, const QString &category)
    {
        p->FileDir->setText(fileDir);
        p->Name->setText(name);
        p->Cat->setEditText(category);
    }
    void add() { clickButton("Add"); }
    // Add with these fields is refused by one warning that says `inWarning`: nothing is copied
    // or made, below the target folder or outside it, no record, the list and the fields stay.
    QString lastWarning;
    void addRefused(const QString &fileDir, const QString &name, const QString &category, const QString &inWarning)
    {
        const QByteArray root = QFile::encodeName(scratch(""));
        const auto before = treeOf(root);
        fill(fileDir, name, category);
        add();
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Warning"));
        lastWarning = shown[0].text;
        QVERIFY2(lastWarning.contains(inWarning), qPrintable(lastWarning));
        QCOMPARE(treeOf(root), before);
        QCOMPARE(p->catalogue->entryCount(), 0);
        QCOMPARE(items(p->Cat), QStringList{"Tools"});
        QCOMPARE(p->FileDir->text(), fileDir);
        QCOMPARE(p->Name->text(), name);
    }
    // addRefused for src/<program>/editor.exe, with the ending every refused name gets.
    void programRefused(bool single, const QString &program, const QString &name, const QString &category,
                        const QString &inWarning)
    {
        const QString exe = scratch("src/" + program + "/editor.exe");
        makeFile(exe, QByteArray("MZ"));
        if (single)
            p->One->click();
        addRefused(exe, name, category, inWarning);
        QVERIFY2(lastWarning.endsWith("Программа не добавлена. (Читайте README.TXT)"), qPrintable(lastWarning));
    }
    // What a destination that leaves the target folder would reach: a file in the target, a
    // folder outside it, and the category folder.
    void makeOutsideCases()
    {
        makeFile(target + "/top.bin", QByteArray("top"));
        makeFile(scratch("Escaped/keep.txt"), QByteArray("outside"));
        QVERIFY(QDir().mkpath(target + "/Games"));
    }
};

} // namespace quenlo::testing
