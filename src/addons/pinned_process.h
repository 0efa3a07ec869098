#pragma once

#include <sys/types.h>

namespace tolvan {

// A running process held by a pidfd: signals sent through it reach that process and
// never another one that later gets the same pid.
class PinnedProcess {
public:
    // Pins process `pid`; isValid() is false when it has already gone.
    explicit PinnedProcess(pid_t pid);
    ~PinnedProcess();
    PinnedProcess(PinnedProcess &&other) noexcept;
    PinnedProcess &operator=(PinnedProcess &&other) noexcept;
    PinnedProcess(const PinnedProcess &) = delete;
    PinnedProcess &operator=(const PinnedProcess &) = delete;

    bool isValid() const { return fd_ >= 0; }
    pid_t pid() const { return pid_; }
    // True when the signal was delivered; signal 0 only asks whether the process still runs.
    bool signal(int number) const;

private:
    pid_t pid_;
    int fd_;
};

} // namespace tolvan
