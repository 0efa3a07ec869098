/*
 * Turns raw load percentages into clamped whole numbers and their zero-padded labels, and keeps a
 * five-sample history whose rounded mean becomes the average label.
 */
#include "schedule/load_guard.h"

#include "core/arithmetic.h"

#include <algorithm>
#include <cmath>

namespace tolvan {

std::string loadLabelText(std::int64_t value)
{
    std::string digits = std::to_string(value);
    // 7 becomes "007 %"; 100 and longer numbers are left as they are.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits + " %";
}

long double clampLoad(long double percent)
{
    if (!(percent > 0)) // also NaN
        return 0;
    percent = std::min(percent, 100.0L);
    constexpr long double kGrain = 1e9L;
    return std::nearbyint(percent * kGrain) / kGrain;
}

std::int64_t roundLoad(long double percent)
{
    return bankersRound(clampLoad(percent));
}

void LoadGuard::sample(long double latestPercent)
{
    latest_ = static_cast<int>(roundLoad(latestPercent));
    latestLabel_ = loadLabelText(latest_);
    // Shifts h1..h4 into h2..h5, dropping the oldest, before the new sample goes into h1.
    std::copy_backward(history_.begin(), history_.end() - 1, history_.end());
    history_[0] = latest_;
    int sum = 0;
    for (int value : history_)
        sum += value;
    // Unfilled slots count as 0, so a first sample of 50 gives an average of 10.
    average_ = static_cast<int>(bankersRound(static_cast<long double>(sum) / kHistory));
    averageLabel_ = loadLabelText(average_);
}

} // namespace tolvan
