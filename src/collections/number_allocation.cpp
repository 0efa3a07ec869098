#include "collections/number_allocation.h"

#include "collections/collection_number.h"

#include <cstdio>
#include <vector>

namespace tolvan {

std::optional<int> lowestFreeCollectionNumber(const Table &collections, int first, int last)
{
    if (last < first)
        return std::nullopt;
    // Every row is read, as the numbers are read one by one: a row that is not a
    // whole number stops the allocation before anything is given out.
    std::vector<bool> used(static_cast<std::size_t>(last - first + 1), false);
    for (const auto &row : collections.rows()) {
        const int number = requireCollectionNumber(row[CollectionColumn::Number]);
        if (number >= first && number <= last)
            used[static_cast<std::size_t>(number - first)] = true;
    }
    for (int number = first; number <= last; ++number)
        if (!used[static_cast<std::size_t>(number - first)])
            return number;
    return std::nullopt;
}

bool collectionNameTaken(const Table &collections, const std::string &name, int above, int upTo)
{
    for (const auto &row : collections.rows()) {
        const auto number = collectionNumberValue(row[CollectionColumn::Number]);
        if (number && *number > above && *number <= upTo && row[CollectionColumn::Name] == name)
            return true;
    }
    return false;
}

std::string collectionNumberText(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

} // namespace tolvan
