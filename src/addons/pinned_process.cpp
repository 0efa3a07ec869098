#include "addons/pinned_process.h"

#include <sys/pidfd.h>
#include <unistd.h>

#include <utility>

namespace tolvan {

PinnedProcess::PinnedProcess(pid_t pid) : pid_(pid), fd_(::pidfd_open(pid, 0)) {}

PinnedProcess::~PinnedProcess()
{
    if (fd_ >= 0)
        ::close(fd_);
}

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
    return fd_ >= 0 && ::pidfd_send_signal(fd_, number, nullptr, 0) == 0;
}

} // namespace tolvan
