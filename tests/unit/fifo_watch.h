#pragma once

// Runs a read that must not wait on a named pipe. If it still runs after five
// seconds it is blocked (in open() or read() of the pipe): a writer is opened and
// closed once, which lets the blocked call return, and the read counts as blocked.

#include <chrono>
#include <atomic>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fifo_test {

// A named pipe at `path` that no one writes to.
inline bool makeFifo(const std::string &path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Releases a reader that waits on the pipe: open() returns, read() then sees the end.
inline void releaseReaders(const std::string &fifo)
{
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// True when `read` returned by itself, without a writer's help.
template <typename Read>
bool returnsWithoutWriter(const std::string &fifo, Read read)
{
    auto done = std::async(std::launch::async, read);
    for (int tries = 0; tries < 50; ++tries) {
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) {
            done.get();
            return true;
        }
    }
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        releaseReaders(fifo);
    done.get();
    return false;
}

} // namespace fifo_test

namespace fifo_test {

// Watches a named pipe while this thread works (a window drawn on the window's
// thread): when the work has not ended after five seconds, a writer releases the
// blocked reader again and again until it ends, and the work counts as blocked.
class FifoWatch {
public:
    explicit FifoWatch(std::string fifo) : fifo_(std::move(fifo)), watcher_([this] { watch(); }) {}
    ~FifoWatch() { finish(); }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    // Ends the watch; true when the work never waited on the pipe.
    bool finish()
    {
        done_ = true;
        if (watcher_.joinable())
            watcher_.join();
        return !released_;
    }

private:
    void watch()
    {
        for (int tries = 0; tries < 50 && !done_; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!done_) {
            released_ = true;
            releaseReaders(fifo_);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string fifo_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread watcher_;
};

} // namespace fifo_test
