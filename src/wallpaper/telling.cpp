#include "wallpaper/telling.h"

namespace tolvan {

TellingCounts countActive(const Table &collections, const Table &images)
{
    TellingCounts counts;
    for (const Table::Row &collection : collections.rows()) {
        if (collection[CollectionColumn::Active] != "1")
            continue;
        ++counts.activeCollections;
        for (const Table::Row &image : images.rows()) {
            if (image[ImageColumn::Collection] == collection[CollectionColumn::Number]
                && image[ImageColumn::State] == "1")
                ++counts.activeImages;
        }
    }
    return counts;
}

TellingCaptions Telling(const Table &collections, const Table &images, const TellingTexts &texts)
{
    const TellingCounts counts = countActive(collections, images);
    TellingCaptions captions;
    captions.collections = texts.collectionsActive + ' ' + std::to_string(counts.activeCollections) + ' '
        + texts.of + ' ' + std::to_string(collections.rowCount());
    captions.images = texts.imagesActive + ' ' + std::to_string(counts.activeImages) + ' ' + texts.of + ' '
        + std::to_string(images.rowCount());
    return captions;
}

} // namespace tolvan
