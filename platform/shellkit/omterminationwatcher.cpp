/*
 * Carries termination signals from the signal handler into the Qt event loop over a socket pair.
 * The handler writes the signal number to one end, and a notifier on the other wakes onReadable,
 * which emits terminationRequested. Both sides share g_pending: the handler sets it and onReadable
 * clears it after the emit returns.
 */
#include "omterminationwatcher.h"

#include "shellkitlog.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = { SIGINT, SIGTERM, SIGHUP };

int g_fds[2] = { -1, -1 };
volatile sig_atomic_t g_pending = 0;
OmTerminationWatcher* g_watcher = nullptr;

extern "C" void onTerminationSignal(int signo)
{
    if (g_pending) {
        // Asked again while the window still deliberates: do as the default would.
        std::signal(signo, SIG_DFL);
        // The signal is blocked while its handler runs, so this one takes effect on return.
        std::raise(signo);
        return;
    }
    g_pending = 1;
    const unsigned char byte = static_cast<unsigned char>(signo);
    const ssize_t ignored = ::write(g_fds[0], &byte, 1);
    (void)ignored;
}

} // namespace

OmTerminationWatcher* OmTerminationWatcher::instance()
{
    if (!g_watcher)
        g_watcher = new OmTerminationWatcher;
    return g_watcher;
}

void OmTerminationWatcher::release()
{
    delete g_watcher;
    g_watcher = nullptr;
}

OmTerminationWatcher::OmTerminationWatcher()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        qCWarning(lcShellkit, "Cannot watch for termination signals");
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    // Non-blocking, so that the read loop ends when the socket is empty and the handler cannot
    // hang in write.
    for (int fd : g_fds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &OmTerminationWatcher::onReadable);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : kSignals)
        ::sigaction(signo, &action, nullptr);
}

OmTerminationWatcher::~OmTerminationWatcher()
{
    // Default actions come back first, so no handler can write to a closed descriptor.
    for (int signo : kSignals)
        std::signal(signo, SIG_DFL);
    delete m_pNotifier;
    for (int& fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    g_pending = 0;
}

void OmTerminationWatcher::onReadable()
{
    unsigned char byte = 0;
    while (::read(g_fds[1], &byte, 1) == 1) {
        // The handlers run here and may open a question; a repeat then ends the process.
        emit terminationRequested(int(byte));
        g_pending = 0;
    }
}
