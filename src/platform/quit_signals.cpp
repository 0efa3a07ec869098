/*
 * Routes three quit signals through a self-pipe. The handler writes the signal number as one byte,
 * and a QSocketNotifier on the read end calls readPending() from the event loop, which emits
 * quitRequested().
 */
#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tolvan {

namespace {

constexpr std::array<int, 3> QuitSignalNumbers{SIGTERM, SIGINT, SIGHUP};
// The ends are kept at file level because the handler has no object to reach. A value of -1 means
// no QuitSignals currently holds the pipe.
int pipeEnds[2] = {-1, -1};

extern "C" void onQuitSignal(int number)
{
    // write() may change errno, and the interrupted code may still be relying on its value.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    // A second object finds the pipe already taken and stays inactive (isWatching() is false).
    // O_NONBLOCK keeps the handler's write from blocking on a full pipe.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPending);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    ::sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals are resumed instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : QuitSignalNumbers)
        ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    for (int number : QuitSignalNumbers)
        ::signal(number, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readPending()
{
    char bytes[16];
    // A burst of signals is read in one call of up to 16 bytes, and only the last number is
    // reported.
    const ssize_t count = ::read(pipeEnds[0], bytes, sizeof bytes);
    if (count > 0)
        emit quitRequested(static_cast<unsigned char>(bytes[count - 1]));
}

} // namespace tolvan
