#pragma once

#include "core/table.h"
#include "texts/language_keys.h"

#include <string>

namespace tolvan {

// The language texts the counters are made of (Tab1/Label6, Tab1/Label7, Tab1/Label8).
struct TellingTexts {
    std::string collectionsActive = languageKey(Text::Tab1_Label6).dutch;
    std::string imagesActive = languageKey(Text::Tab1_Label7).dutch;
    std::string of = languageKey(Text::Tab1_Label8).dutch;
};

struct TellingCounts {
    int activeCollections = 0;
    int activeImages = 0;
};

struct TellingCaptions {
    std::string collections; // Label2
    std::string images;      // Label11
};

// Active collections (flag "1") and, summed over those collection rows, their
// pictures in state "1".
TellingCounts countActive(const Table &collections, const Table &images);

// Telling: the two counter captions, e.g. "Collecties actief 2 van de 3".
TellingCaptions Telling(const Table &collections, const Table &images, const TellingTexts &texts = {});

} // namespace tolvan
