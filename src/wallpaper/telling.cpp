/*
 * Counts the active collections and the state-"1" pictures that belong to them, then builds the
 * two counter captions from those counts and each table's full row count.
 */
#include "wallpaper/telling.h"

#include "core/vector_state.h"
#include <string_view>
#include <unordered_map>

namespace tolvan {

TellingCounts countActive(const Table &collections, const Table &images)
{
    clearUpperVectorState();
    TellingCounts counts;
    // A picture counts once for every active collection of its number.
    std::unordered_map<std::string_view, int> activeOfNumber;
    for (const Table::Row &collection : collections.rows()) {
        if (collection[CollectionColumn::Active] != "1")
            continue;
        ++counts.activeCollections;
        // Keyed by collection number, so duplicate numbers add up: two active rows numbered "7"
        // make each state-"1" picture of collection "7" count twice.
        ++activeOfNumber[collection[CollectionColumn::Number]];
    }
    // With no active collection the images are not scanned and activeImages stays 0.
    if (activeOfNumber.empty())
        return counts;
    for (const Table::Row &image : images.rows()) {
        if (image[ImageColumn::State] != "1")
            continue;
        const auto active = activeOfNumber.find(image[ImageColumn::Collection]);
        if (active != activeOfNumber.end())
            counts.activeImages += active->second;
    }
    return counts;
}

TellingCaptions Telling(const Table &collections, const Table &images, const TellingTexts &texts)
{
    const TellingCounts counts = countActive(collections, images);
    TellingCaptions captions;
    // The totals are all rows of each table, active or not.
    captions.collections = texts.collectionsActive + ' ' + std::to_string(counts.activeCollections) + ' '
        + texts.of + ' ' + std::to_string(collections.rowCount());
    captions.images = texts.imagesActive + ' ' + std::to_string(counts.activeImages) + ' ' + texts.of + ' '
        + std::to_string(images.rowCount());
    return captions;
}

} // namespace tolvan
