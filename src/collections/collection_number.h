#pragma once

#include "texts/message.h"

#include <optional>
#include <string>

namespace tolvan {

// A collection number that is not a whole number where one is needed. message() is the
// conversion message, "'<text>' is geen geldig geheel getal" in Dutch.
class CollectionNumberError : public MessageError {
public:
    using MessageError::MessageError;
};

// The collection number read as a whole number: optional sign and decimal digits,
// nothing else. Nothing for any other text (the empty cell of an empty table, "1a").
std::optional<int> collectionNumberValue(const std::string &number);

// As collectionNumberValue, but throws CollectionNumberError for a text that is not a
// whole number.
int requireCollectionNumber(const std::string &number);

// The kinds of collection, told apart by the number's value.
enum class CollectionKind {
    Package,      // 800 and below (packages give 000 to 099)
    LinkedFolder, // 801 to 899 (900 is never given out)
    DragAndDrop,  // 901 to 999
};

// Kind by value: above 900 drag-and-drop, 801 to 900 linked folder, else package.
// (Own collections are those above 800.)
CollectionKind collectionKindOf(int number);

// The icon kind of the collection list, by the number's first character: "8" linked
// folder, "9" drag-and-drop, anything else package.
CollectionKind iconKindOf(const std::string &number);

// Ranges of the own collections' numbers.
inline constexpr int kFirstLinkedNumber = 801;
inline constexpr int kLastLinkedNumber = 899;
inline constexpr int kFirstDragDropNumber = 901;
inline constexpr int kLastDragDropNumber = 999;

} // namespace tolvan
