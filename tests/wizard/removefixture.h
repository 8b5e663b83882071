#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>

// Page 3 with a catalogue to remove programs from, shared by the tests of both platforms.
namespace quenlo::testing {

// A target folder prepared by hand and a catalogue loaded from a file anyone may have written.
struct RemoveFixture : WizardFixture {
    QString target;
    Page3Programs *p = nullptr;

    RemoveFixture(const QByteArray &filesTxt, const QString &capacity = "700")
    {
        target = scratch("Disc");
        QDir().mkpath(target);
        open();
        reachPage3(target, capacity);
        p = form().page3;
        writeBytes(scratch("Files.txt"), filesTxt);
        p->catalogue->load(scratch("Files.txt"));
    }
    void select(int absoluteIndex) { p->TreeView1->setCurrentIndex(p->catalogue->entryAt(absoluteIndex)); }
    void del() { clickButton("Del"); }
};

inline const QByteArray kTwoGames = "Chess\r\n\tGames\\Chess\\chess.exe\r\n\tNo Serial\r\n"
                                    "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"
                                    "Calc\r\n\tTools\\Calc\\calc.exe\r\n\t123\r\n";

// A first program "Bad" recorded with `entry` beside two good ones, a folder outside the target
// ("Victim") and other programs' folders that its removal must not reach.
struct OwnFolderCase : RemoveFixture {
    explicit OwnFolderCase(const QString &entry)
        : RemoveFixture("Bad\r\n\t" + entry.toLatin1()
                        + "\r\n\tNo Serial\r\n"
                          "Chess\r\n\tGames\\Chess\\chess.exe\r\n\tNo Serial\r\n"
                          "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n")
    {
        makeFile(scratch("Victim/Prog/important.txt"), QByteArray("precious"));
        makeFile(scratch("Victim/deep/f.txt"), QByteArray("deep"));
        makeFile(target + "/Cat/Prog/x.exe", QByteArray("x"));
        makeFile(target + "/Cat/notes.txt", QByteArray("keeps the category")); // not emptied
        makeFile(target + "/Games/Chess/chess.exe", QByteArray("chess"));
        makeFile(target + "/Games/Chess/sub/s.txt", QByteArray("sub"));
        makeFile(target + "/Games/Editor/editor.exe", QByteArray("editor"));
        makeFile(target + "/top.bin", QByteArray("top"));
    }

    // Removes "Bad" with its files: `shown` is "warning", "error" or "" (no message), `deleted`
    // the one folder below the scratch folder that may go, or "". Everything else stays as it was.
    void removeFirstAndCompare(const QString &shown, const QString &deleted)
    {
        const QByteArray root = QFile::encodeName(scratch(""));
        auto expected = treeOf(root);
        for (const QByteArray &path : expected.keys())
            if (!deleted.isEmpty() && (path == deleted.toUtf8() || path.startsWith(deleted.toUtf8() + '/')))
                expected.remove(path);

        select(0);
        del();

        const auto boxes = MessageBoxes::takeShown();
        if (shown.isEmpty()) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].caption, shown == "warning" ? QStringLiteral("Warning") : QStringLiteral("Error"));
            if (shown == "warning")
                QVERIFY(boxes[0].text.startsWith(QStringLiteral("Файлы программы не были удалены")));
        }
        QCOMPARE(treeOf(root), expected);        // the folder outside and the other programs included
        QCOMPARE(p->catalogue->entryCount(), 6); // the entry leaves the tree
        QCOMPARE(p->catalogue->text(p->catalogue->entryAt(0)), QStringLiteral("Chess"));
    }
};

} // namespace quenlo::testing
