#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QFileDialog;
class QWidget;

namespace quenlo {

// A file-open dialog kept for the whole run: it remembers the last file and filter and opens
// there again, and accepts a typed name whether or not the file exists.
class FileOpenDialog : public QObject {
    Q_OBJECT
public:
    struct Filter {
        QString text;         // as the filter list shows it
        QStringList patterns; // matched without regard to letter case
    };
    FileOpenDialog(QWidget *parent, const QString &name, QList<Filter> filters);

    // The chosen file's full path, or nullopt when cancelled.
    std::optional<QString> execute();
    QString fileName() const { return m_fileName; }
    // The next execute() opens in this folder.
    void startIn(const QString &folder) { m_fileName = folder + u'/'; }
    int filterIndex() const { return m_filterIndex; }

    // Test seam: the next execute() answers this without showing a window.
    static void setNextAnswer(std::optional<QString> answer);

protected:
    QFileDialog *dialog();
    virtual void prepare(QFileDialog *) {}
    // A dialog that adds widgets of its own needs Qt's dialog, not the system's.
    virtual bool addsWidgets() const { return false; }

private:
    void applyFilter(int index);
    int filterIndexOf(const QString &text) const; // -1 for none

private:
    QWidget *m_parent;
    QString m_name;
    QList<Filter> m_filters;
    QFileDialog *m_dialog = nullptr;
    QString m_fileName;
    int m_filterIndex = 0;
};

// OpenDialog1: executables, archives or all files.
class ProgramDialog : public FileOpenDialog {
    Q_OBJECT
public:
    explicit ProgramDialog(QWidget *parent);
};

// OpenIco: one filter for icons, and a preview of the highlighted icon beside the file list.
class IconDialog : public FileOpenDialog {
    Q_OBJECT
public:
    explicit IconDialog(QWidget *parent);

protected:
    void prepare(QFileDialog *dialog) override;
    bool addsWidgets() const override { return true; }
};

} // namespace quenlo
