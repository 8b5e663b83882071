#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <cstdio>

// Ends the program when the watched window is first exposed on the screen. With
// QUENLO_BENCH_RSS_AFTER=S it stays S seconds longer, as a window the user looks at, and prints
// its resident memory in kB before it ends.
class QuitWhenExposed : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || m_exposed)
            return false;
        m_exposed = true;
        const int seconds = qEnvironmentVariableIntValue("QUENLO_BENCH_RSS_AFTER");
        if (seconds <= 0) {
            QCoreApplication::exit(0);
            return false;
        }
        QTimer::singleShot(seconds * 1000, [] {
            std::printf("%lld\n", residentKb());
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    static long long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        return -1;
    }

    bool m_exposed = false;
};
