#pragma once

#include "core/table.h"

#include <optional>
#include <string>

namespace tolvan {

// The smallest number of `first` to `last` that no row of the collections table uses
// (every row's number read as a whole number). Nothing when all are taken. Throws
// CollectionNumberError when a row's number is not a whole number.
std::optional<int> lowestFreeCollectionNumber(const Table &collections, int first, int last);

// True when a collection numbered above `above` and at most `upTo` has exactly this
// name (case-sensitive). Rows whose number is not a whole number are not compared.
bool collectionNameTaken(const Table &collections, const std::string &name, int above, int upTo);

// The collection number as its three-digit text ("902").
std::string collectionNumberText(int number);

} // namespace tolvan
