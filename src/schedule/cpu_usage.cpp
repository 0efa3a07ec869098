/*
 * Measures how busy each processor was between two refresh calls, from the per-processor "cpuN"
 * lines of a /proc/stat style file. readCounters reads the file in buffer-sized pieces and hands
 * each line to takeLine, which turns it into total and busy tick counts in current_; refresh
 * compares those with previous_ and swaps the two vectors, so the next reading reuses the old
 * storage. The first refresh, a failed read or a change in processor count gives zero usage.
 */
#include "schedule/cpu_usage.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Closes the descriptor when the reading ends, however it ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isProcessorLine(const char *begin, const char *end)
{
    // "cpu0 ..." passes; the aggregate "cpu 123 ..." fails on the space after "cpu", and a bare
    // "cpu" fails the length test.
    return end - begin > 3 && std::memcmp(begin, "cpu", 3) == 0 && begin[3] >= '0' && begin[3] <= '9';
}

} // namespace

CpuUsage::CpuUsage(std::string statPath) : path_(std::move(statPath)) {}

int CpuUsage::processorCount() const
{
    // With no readings the count is 1, so averagePercent divides by at least one and gives 0.
    return usage_.empty() ? 1 : static_cast<int>(usage_.size());
}

double CpuUsage::processorUsage(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= usage_.size())
        return 0.0;
    return usage_[static_cast<std::size_t>(index)];
}

long double CpuUsage::averagePercent() const
{
    long double sum = 0;
    for (double usage : usage_)
        sum += static_cast<long double>(usage) * 100;
    return sum / processorCount();
}

void CpuUsage::refresh()
{
    if (!readCounters()) {
        // Dropping the previous counters makes the next successful refresh yield zeros as well.
        std::fill(usage_.begin(), usage_.end(), 0.0);
        havePrevious_ = false;
        return;
    }
    if (previous_.size() != current_.size()) {
        // The processors came or went: start over from this reading.
        previous_.resize(current_.size());
        havePrevious_ = false;
    }
    usage_.resize(current_.size());
    for (std::size_t i = 0; i < current_.size(); ++i) {
        double usage = 0.0;
        // Example: totals 1000 then 1100 and busy 200 then 250 give 50 / 100 = 0.5. Equal totals
        // give 0 without dividing; the busy difference is taken in double, so a counter that went
        // back gives a negative ratio, clamped to 0.
        if (havePrevious_ && current_[i].total > previous_[i].total) {
            const auto total = static_cast<double>(current_[i].total - previous_[i].total);
            const auto busy = static_cast<double>(current_[i].busy) - static_cast<double>(previous_[i].busy);
            usage = std::clamp(busy / total, 0.0, 1.0);
        }
        usage_[i] = usage;
    }
    std::swap(previous_, current_);
    havePrevious_ = true;
}

bool CpuUsage::readCounters()
{
    FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    // seen_ counts this reading's processor lines; current_ keeps its old size until the end, so
    // takeLine can overwrite entries in place.
    seen_ = 0;
    processorLinesDone_ = false;
    std::size_t kept = 0; // bytes of an unfinished line at the start of the buffer
    while (!processorLinesDone_) {
        // New bytes go behind the kept part of an unfinished line.
        const ssize_t count = ::read(file.get(), buffer_.data() + kept, buffer_.size() - kept);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        const char *begin = buffer_.data();
        const char *end = begin + kept + static_cast<std::size_t>(count);
        // At end of file a last line without a line feed is still taken.
        if (count == 0) {
            if (begin != end)
                takeLine(begin, end);
            break;
        }
        while (!processorLinesDone_) {
            const char *newline = static_cast<const char *>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            if (!newline)
                break;
            takeLine(begin, newline);
            begin = newline + 1;
        }
        kept = static_cast<std::size_t>(end - begin);
        if (kept == buffer_.size()) {
            // A line longer than the buffer is none of the processor lines.
            processorLinesDone_ = true;
        } else if (kept > 0 && begin != buffer_.data()) {
            // Moving the unfinished line to the front leaves the rest of the buffer for the next
            // read.
            std::memmove(buffer_.data(), begin, kept);
        }
    }
    // Drops entries left over from a reading with more processors.
    current_.resize(seen_);
    return seen_ > 0;
}

void CpuUsage::takeLine(const char *begin, const char *end)
{
    if (!isProcessorLine(begin, end)) {
        // The aggregate "cpu " line comes before the processors; the first other
        // line after them ends the reading.
        if (seen_ > 0)
            processorLinesDone_ = true;
        return;
    }
    // cpuN user nice system idle iowait irq softirq steal [guest guest_nice]
    std::uint64_t fields[8] = {};
    // Parsing starts at the first space, past the "cpuN" label; at most eight numbers are read, so
    // guest and guest_nice are left out, and a missing or bad field stays 0.
    const char *position = std::find(begin, end, ' ');
    for (std::uint64_t &field : fields) {
        while (position < end && *position == ' ')
            ++position;
        if (position >= end)
            break;
        const auto [next, error] = std::from_chars(position, end, field);
        if (error != std::errc())
            break;
        position = next;
    }
    Counters counters;
    for (std::uint64_t field : fields)
        counters.total += field;
    // Idle is idle plus iowait, and min keeps busy from wrapping below zero. Example: "cpu0 10 0 5
    // 80 5 0 0 0" gives total 100, idle 85, busy 15.
    const std::uint64_t idle = fields[3] + fields[4];
    counters.busy = counters.total - std::min(idle, counters.total);
    if (seen_ >= current_.size())
        current_.push_back(counters);
    else
        current_[seen_] = counters;
    ++seen_;
}

} // namespace tolvan
