#pragma once

// The language files that ship with the program, for tests that check what a user of each
// language reads.

#include "core/language_texts.h"
#include "texts/text_codec.h"

#include <QStringList>

#include <string>
#include <vector>

namespace tolvan {

// "Nederlands", "English" or "Español": the texts of assets/lang/<name>.lng.
inline LanguageTexts shippedLanguage(const std::string &name)
{
    return LanguageTexts::load(std::string(TOLVAN_SOURCE_DIR) + "/assets/lang/" + name + ".lng");
}

inline constexpr const char *kShippedLanguages[] = {"Nederlands", "English", "Espa\xc3\xb1ol"};

// One shipped language as its user reads it.
struct ShippedLanguage {
    std::string name;
    LanguageTexts texts;

    QString operator()(Text key) const { return displayText(texts[key]); }
};

inline std::vector<ShippedLanguage> shippedLanguages()
{
    std::vector<ShippedLanguage> languages;
    for (const char *name : kShippedLanguages)
        languages.push_back({name, shippedLanguage(name)});
    return languages;
}

// The text with %1, %2, ... replaced by the values, as a translator reads it.
inline QString fill(QString text, const QStringList &values)
{
    for (qsizetype i = values.size(); i >= 1; --i)
        text.replace(QLatin1Char('%') + QString::number(i), values[i - 1]);
    return text;
}

} // namespace tolvan
