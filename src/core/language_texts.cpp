#include "core/language_texts.h"

#include "core/bounded_file.h"
#include "core/file_lookup.h"
#include "core/ini_file.h"
#include "texts/text_codec.h"

namespace tolvan {

LanguageTexts::LanguageTexts()
{
    for (std::size_t i = 0; i < texts_.size(); ++i)
        texts_[i] = languageKey(static_cast<Text>(i)).dutch;
}

// The file is found without regard to letter case; a file that is no regular file or
// is larger than FileCap::Language gives the defaults.
LanguageTexts LanguageTexts::load(const std::string &path)
{
    IniFile file;
    try {
        // "English.LNG" serves for "English.lng": names are found without regard to case.
        if (const auto found = findFileIgnoringCase(path))
            file = IniFile::loadBounded(*found, FileCap::Language);
    } catch (const std::exception &) {
        // An unreadable language file (a named pipe, a device, a huge file) counts as a
        // missing one: Dutch defaults.
    }
    LanguageTexts texts;
    for (std::size_t i = 0; i < texts.texts_.size(); ++i) {
        const LanguageKey &key = languageKey(static_cast<Text>(i));
        if (auto value = file.value(key.section, key.key))
            texts.texts_[i] = std::move(*value);
    }
    return texts;
}

QString LanguageTexts::render(const Message &message) const
{
    return renderMessage(message, [this](Text key) { return displayText((*this)[key]); });
}

} // namespace tolvan
