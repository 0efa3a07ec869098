/*
 * Wraps a pid in a Linux pidfd opened at construction, so signals reach exactly that process; each
 * object owns its descriptor and closes it on destruction or move-assignment.
 */
#include "addons/pinned_process.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include <utility>

namespace tolvan {

namespace {

// Called through syscall(): the C library's header for these lacks C linkage for C++.
int openPidFd(pid_t pid)
{
    // Yields -1 when the process has already gone, leaving fd_ negative and the object invalid.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool sendThroughPidFd(int fd, int number)
{
    return ::syscall(SYS_pidfd_send_signal, fd, number, nullptr, 0) == 0;
}

} // namespace

PinnedProcess::PinnedProcess(pid_t pid) : pid_(pid), fd_(openPidFd(pid)) {}

PinnedProcess::~PinnedProcess()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source keeps its pid but gets -1, so its destructor closes nothing.
PinnedProcess::PinnedProcess(PinnedProcess &&other) noexcept
    : pid_(other.pid_), fd_(std::exchange(other.fd_, -1))
{
}

PinnedProcess &PinnedProcess::operator=(PinnedProcess &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        pid_ = other.pid_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool PinnedProcess::signal(int number) const
{
    // Without a descriptor nothing is sent and the result is false.
    return fd_ >= 0 && sendThroughPidFd(fd_, number);
}

} // namespace tolvan
