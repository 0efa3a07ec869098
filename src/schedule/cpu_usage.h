#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvan {

// Processor usage from the per-processor lines ("cpu0", "cpu1", ...) of /proc/stat.
// Usages refer to the time between the last two refreshes; before the second
// refresh, or when the file cannot be read, they are 0. A refresh reads the file
// once through a fixed buffer and stops after the processor lines.
class CpuUsage {
public:
    explicit CpuUsage(std::string statPath = "/proc/stat");

    void refresh();

    // At least 1.
    int processorCount() const;
    // Busy fraction of the processor over the last interval, 0 to 1.
    double processorUsage(int index) const;
    // The mean over all processors of each processor's usage in percent, 0 to 100.
    long double averagePercent() const;

private:
    struct Counters {
        std::uint64_t busy = 0;
        std::uint64_t total = 0;
    };

    bool readCounters();
    void takeLine(const char *begin, const char *end);

    std::string path_;
    std::array<char, 4096> buffer_{};
    std::vector<Counters> previous_;
    std::vector<Counters> current_;
    std::vector<double> usage_;
    std::size_t seen_ = 0;     // processor lines of the reading in progress
    bool processorLinesDone_ = false;
    bool havePrevious_ = false;
};

} // namespace tolvan
