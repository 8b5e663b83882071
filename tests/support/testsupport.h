#pragma once

#include <QByteArray>
#include <QString>

#include <QApplication>
#include <QTimer>
#include <functional>

namespace quenlo::testing {

// Acts on the next modal window of type Dialog once it is shown (a message box, a file dialog),
// so a test can answer a real window that blocks the call it makes.
template <typename Dialog>
void whenModalShown(std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}


QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Creates the missing folders on the way, then the file: with these bytes, or of this size.
void makeFile(const QString &path, const QByteArray &bytes);
void makeFile(const QString &path, qint64 size);

// Makes a folder (or file) refuse writes, even for root (the immutable flag then). Returns
// false when this machine cannot do it; undo with makeWritable.
bool makeReadOnly(const QString &path);
void makeWritable(const QString &path);

} // namespace quenlo::testing
