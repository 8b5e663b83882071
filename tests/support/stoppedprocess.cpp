/*
 * Spawns the helper and waits until it stops itself or ends. m_pid is kept only while there is a
 * process to kill, so kill() may run twice, as when the destructor follows it.
 */
#include "stoppedprocess.h"

#include <QFile>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace quenlo::testing {

StoppedProcess::StoppedProcess(const QStringList &arguments)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(QUENLO_STOP_HELPER)};
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    // Points into `bytes`, which must stay unchanged until the spawn.
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        return;
    }
    int status = 0;
    // WUNTRACED makes the wait report a stop too.
    while (waitpid(m_pid, &status, WUNTRACED) < 0) {}
    m_stopped = WIFSTOPPED(status);
    if (!m_stopped)
        m_pid = -1; // ended: nothing left to kill
}

StoppedProcess::~StoppedProcess()
{
    kill();
}

void StoppedProcess::kill()
{
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

} // namespace quenlo::testing
