#pragma once

#include "texts/message.h"

#include <string_view>

namespace tolvan {

// The table files have no escaping: a ";" or a line break inside a value would
// split its row at the next load. Text typed by the user or taken from a file name
// is checked with this before it is stored.
bool isStorableText(std::string_view text);

// The fields whose text is checked.
enum class StoredField {
    Name,           // a collection's name typed in the dialog
    Title,          // a picture's title
    Source,         // a picture's source
    CollectionName, // a collection's name from a package
    Folder,         // a linked collection's folder
};

// The message shown when the text of `field` is refused.
Message unstorableText(StoredField field);

} // namespace tolvan
