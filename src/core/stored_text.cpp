/*
 * Text is storable in the table files, which have no escaping, only when it holds no ";", CR or
 * LF; each checked field has its own refusal message.
 */
#include "core/stored_text.h"

namespace tolvan {

bool isStorableText(std::string_view text)
{
    return text.find_first_of(";\r\n") == std::string_view::npos;
}

Message unstorableText(StoredField field)
{
    switch (field) {
    case StoredField::Name:
        return Message(Text::Bestanden_NaamOnopslaanbaar);
    case StoredField::Title:
        return Message(Text::Bestanden_TitelOnopslaanbaar);
    case StoredField::Source:
        return Message(Text::Bestanden_BronOnopslaanbaar);
    case StoredField::CollectionName:
        return Message(Text::Bestanden_CollectienaamOnopslaanbaar);
    case StoredField::Folder:
        return Message(Text::Bestanden_MapOnopslaanbaar);
    }
    // Reached only for a value outside the enumerators, which gets the name's message.
    return Message(Text::Bestanden_NaamOnopslaanbaar);
}

} // namespace tolvan
