#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace quenlo::testing {

// Acts on the next modal window of type Dialog once it is shown (a message box, a file dialog),
// so a test can answer a real window that blocks the call it makes. It stops looking after
// `patience`: a window that never opened must not leave a poll behind to answer a later one.
template <typename Dialog>
void whenModalShown(std::function<void(Dialog *)> act, std::chrono::milliseconds patience = std::chrono::seconds(30))
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(patience);
    QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(dialog);
        else
            qWarning("whenModalShown: no %s was shown", Dialog::staticMetaObject.className());
    });
    timer->start(10);
}

// Bytes that look like a program's: the same size and variant give the same bytes.
QByteArray randomBytes(qsizetype size, quint32 variant = 0);

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Creates the missing folders on the way, then the file: with these bytes, or of this size.
void makeFile(const QString &path, const QByteArray &bytes);
void makeFile(const QString &path, qint64 size);

// Every file below `root` by its relative "a/b" path, with its bytes; with Folders::Listed every
// folder too, as "<folder>". Hidden and system entries are included.
enum class Folders { Left, Listed };
QMap<QString, QByteArray> contentsBelow(const QString &root, Folders folders = Folders::Left);

// Makes a folder (or file) refuse writes, even for root (the immutable flag then). Returns
// false when this machine cannot do it; undo with makeWritable.
bool makeReadOnly(const QString &path);
void makeWritable(const QString &path);

// The desktop's trash in a folder of its own while it lives: HOME and XDG_DATA_HOME point into
// `folder`, so what a test moves to the trash lands there and goes with the test's folders.
class ScratchTrash {
public:
    explicit ScratchTrash(const QString &folder);
    ~ScratchTrash();
    ScratchTrash(const ScratchTrash &) = delete;
    ScratchTrash &operator=(const ScratchTrash &) = delete;
    // The names in the trash ("files/<name>" of the freedesktop trash); none on Windows, whose
    // Recycle Bin is the system's own.
    std::optional<QStringList> trashed() const;

private:
    QString m_folder;
    QByteArray m_home, m_dataHome;
    bool m_hadHome = false, m_hadDataHome = false;
};

// Keeps the files in `folder` from being deleted or replaced while it lives, as the platform
// can: Linux makes the folder refuse writes (makeReadOnly), Windows holds each file open as
// another program would, sharing neither writes nor deletion. held() is false when this
// machine cannot.
class FolderBlock {
public:
    explicit FolderBlock(const QString &folder);
    ~FolderBlock() { release(); }
    FolderBlock(const FolderBlock &) = delete;
    FolderBlock &operator=(const FolderBlock &) = delete;

    bool held() const { return m_held; }
    void release();

private:
    QString m_folder;
    QList<qintptr> m_handles; // Windows
    bool m_held = false;
};

} // namespace quenlo::testing
