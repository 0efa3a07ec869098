// The language file loader: any file gives a full set of texts.

#include "fuzz_folder.h"

#include "core/language_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const tolvan::fuzz::FuzzFolder folder;
    folder.write("Taal.lng", std::string_view(reinterpret_cast<const char *>(data), size));
    const tolvan::LanguageTexts texts = tolvan::LanguageTexts::load(folder.file("Taal.lng"));
    for (int text = 0; text < static_cast<int>(tolvan::Text::Count); ++text)
        (void)texts[static_cast<tolvan::Text>(text)].size();
    return 0;
}
