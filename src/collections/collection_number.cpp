/*
 * Reads collection number cells as whole numbers and sorts collections into kinds, by value for
 * behaviour and by first character for the list icon. The parser walks the text once, taking one
 * optional sign and then decimal digits only.
 */
#include "collections/collection_number.h"

#include "texts/text_codec.h"

#include <limits>

namespace tolvan {

std::optional<int> collectionNumberValue(const std::string &number)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) {
        negative = number[at] == '-';
        ++at;
    }
    if (at == number.size())
        return std::nullopt;
    long long value = 0;
    for (; at < number.size(); ++at) {
        const char c = number[at];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping at INT_MAX + 1 keeps long digit strings from overflowing the long long and
        // still lets "-2147483648" through; "2147483648" also reaches this bound but is refused by
        // the range test after the sign.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

int requireCollectionNumber(const std::string &number)
{
    if (const auto value = collectionNumberValue(number))
        return *value;
    throw CollectionNumberError(Message(Text::Afbeeldingen_GeenGeheelGetal, {Message::plain(displayText(number))}));
}

CollectionKind collectionKindOf(int number)
{
    // Order matters: 900 fails this test and lands in LinkedFolder below.
    if (number > 900)
        return CollectionKind::DragAndDrop;
    if (number > 800)
        return CollectionKind::LinkedFolder;
    return CollectionKind::Package;
}

CollectionKind iconKindOf(const std::string &number)
{
    if (!number.empty() && number.front() == '8')
        return CollectionKind::LinkedFolder;
    if (!number.empty() && number.front() == '9')
        return CollectionKind::DragAndDrop;
    return CollectionKind::Package;
}

} // namespace tolvan
