#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tolvan {

// A load label: the integer padded with zeros to three digits, then " %" ("007 %").
std::string loadLabelText(std::int64_t value);

// A load in percent kept from 0 to 100, with the noise of its last bits removed
// (30 % and 45 % give 37.50000000000001, which must stay the half 37.5).
long double clampLoad(long double percent);

// A load in percent as a whole number from 0 to 100, halves to the even neighbour.
std::int64_t roundLoad(long double percent);

// The five-second history and average of the processor load, with the texts of
// Label4 (latest sample) and Label24 (average) that the change command reads back.
class LoadGuard {
public:
    static constexpr int kHistory = 5;

    // Takes the latest sample L in percent.
    void sample(long double latestPercent);

    int latest() const { return latest_; }
    int average() const { return average_; }
    // h1 (newest) to h5 (oldest).
    const std::array<int, kHistory> &history() const { return history_; }

    // "0" until the first sample.
    const std::string &Label4() const { return latestLabel_; }
    const std::string &Label24() const { return averageLabel_; }

private:
    std::array<int, kHistory> history_{};
    int latest_ = 0;
    int average_ = 0;
    std::string latestLabel_ = "0";
    std::string averageLabel_ = "0";
};

} // namespace tolvan
