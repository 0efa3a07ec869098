/*
 * Chooses the next wallpaper picture. The steps are a load gate read from a label's leading
 * number, a rebuild of the rotation list, an index drawn at random or stepped in sequence, and
 * that index's id. selectNextPicture runs these steps in that order and returns at the first one
 * that stops it, so the Selection's outcome tells how far it got.
 */
#include "wallpaper/change_selection.h"

#include <charconv>
#include <string_view>

namespace tolvan {

namespace {

std::optional<int> parseInteger(std::string_view text)
{
    // Leading spaces, tabs and one '+' are allowed, but trailing text is not: " +42" reads 42,
    // while "42%" and "" read nothing.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end || text.empty())
        return std::nullopt;
    return value;
}

std::uint32_t bound(int count)
{
    // A count of zero or less is raised to 1 so that every draw has a range of at least one value.
    return count < 1 ? 1u : static_cast<std::uint32_t>(count);
}

} // namespace

int loadFromLabel(const std::string &label)
{
    // Only the first three characters are read, so "100 %" reads 100.
    return parseInteger(std::string_view(label).substr(0, 3)).value_or(0);
}

bool loadStopsChange(const std::string &label, int limit)
{
    // No load lies above 100 %: the highest limit lets every change through.
    return limit < MaxLoadLimit && loadFromLabel(label) >= limit;
}

std::optional<int> parseIndexText(const std::string &text)
{
    return parseInteger(text);
}

int chooseRandomIndex(RandomGenerator &generator, int imagesRowCount, int rotationCount)
{
    // The generator is used k + 2 times in all: with k = 2, three draws below the rotation count
    // follow, and the third is kept.
    const std::uint32_t k = generator.draw(bound(imagesRowCount));
    std::uint32_t index = 0;
    for (std::uint32_t draw = 0; draw <= k; ++draw)
        index = generator.draw(bound(rotationCount));
    return static_cast<int>(index);
}

int chooseSequentialIndex(int lastIndex, int rotationCount, bool stepOfTwo)
{
    // 64-bit so that a stored index near the integer limit cannot overflow.
    std::int64_t index = 0;
    // Example: last 3 of 5 with a step of two gives 5, which wraps to 0. Last 4, the final index,
    // keeps index 0 at once.
    if (static_cast<std::int64_t>(lastIndex) < static_cast<std::int64_t>(rotationCount) - 1)
        index = static_cast<std::int64_t>(lastIndex) + (stepOfTwo ? 2 : 1);
    // A negative stored index (a hand-edited config.ini) starts from the top.
    if (index >= rotationCount || index < 0)
        index = 0;
    return static_cast<int>(index);
}

Selection selectNextPicture(const SelectionInput &input, const Table &images, RotationList &rotation,
                            RandomGenerator &generator)
{
    Selection selection;
    if (loadStopsChange(input.loadLabel, input.loadLimit)) {
        selection.outcome = SelectionOutcome::LoadTooHigh;
        return selection;
    }
    // An empty rebuilt list ends the command before any draw, so the generator is not used.
    if (rotation.Imagelist(images) == 0) {
        selection.outcome = SelectionOutcome::NothingToChoose;
        return selection;
    }
    const int count = rotation.rowCount();
    if (input.settings.order == ChangeOrder::Random) {
        selection.index = chooseRandomIndex(generator, images.rowCount(), count);
    } else {
        // The stored index is read only in sequential order; random order ignores it.
        const std::optional<int> last = parseIndexText(input.lastIndex);
        if (!last) {
            selection.outcome = SelectionOutcome::InvalidIndex;
            return selection;
        }
        // The step of two needs both a second monitor and the different-picture choice.
        const bool stepOfTwo = input.settings.monitorCount >= 2 && input.settings.differentOnSecond;
        selection.index = chooseSequentialIndex(*last, count, stepOfTwo);
    }
    selection.outcome = SelectionOutcome::Chosen;
    selection.id = rotation.id(selection.index);
    return selection;
}

} // namespace tolvan
