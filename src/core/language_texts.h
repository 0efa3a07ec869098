#pragma once

#include "texts/language_keys.h"
#include "texts/message.h"

#include <QString>

#include <array>
#include <string>

namespace tolvan {

// The texts of one language: each key's value from the language file, or its
// Dutch default when the file, the section or the key is missing. Texts are the
// file's bytes; show them through displayText().
class LanguageTexts {
public:
    LanguageTexts(); // all Dutch defaults

    // Reads "<folder><name>.lng"; a missing file gives the defaults.
    static LanguageTexts load(const std::string &path);

    const std::string &operator[](Text text) const { return texts_[static_cast<std::size_t>(text)]; }

    // The message in this language, to show: every text the user reads from below the window
    // passes here.
    QString render(const Message &message) const;

private:
    std::array<std::string, static_cast<std::size_t>(Text::Count)> texts_;
};

} // namespace tolvan
