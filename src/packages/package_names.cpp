/*
 * Holds the checks and conversions that package names and image ids need. The import scan uses
 * them to pick files, to find the name to open and to validate ids. It also uses them to derive
 * collection numbers and to make text printable in messages.
 */
#include "packages/package_names.h"

#include "texts/text_codec.h"

namespace tolvan {

namespace {

constexpr std::size_t MinimumIdLength = 9;
constexpr std::size_t MaximumIdLength = 31;
constexpr std::size_t ImporterNameLength = 17;
constexpr std::size_t ImporterStemLength = 13;

bool isIdCharacter(char c)
{
    // ASCII only; bytes of other encodings are refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Lowers ASCII letters alone, whatever the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool isPackageFileName(std::string_view name)
{
    constexpr std::string_view extension = ".tvp";
    // A name that is just ".tvp" passes.
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (lowerAscii(tail[i]) != extension[i])
            return false;
    }
    return true;
}

std::string packageNameToOpen(const std::string &foundName)
{
    // A found name such as "holiday_photo.tvp.tvp", which has 21 characters, is opened unchanged.
    // A 17-character name keeps its first 13 characters and gets ".tvp" in place of the rest.
    if (foundName.size() == ImporterNameLength)
        return foundName.substr(0, ImporterStemLength) + ".tvp";
    return foundName;
}

std::optional<Message> imageIdProblem(std::string_view id)
{
    const Message shownId = Message::plain(displayText(printableForMessage(id)));
    const auto problem = [&shownId](Text text) { return Message(text, {shownId}); };
    if (id.size() < MinimumIdLength)
        return problem(Text::Pakketten_BeeldcodeTeKort);
    if (id.size() > MaximumIdLength)
        return problem(Text::Pakketten_BeeldcodeTeLang);
    for (const char c : id) {
        if (!isIdCharacter(c))
            return problem(Text::Pakketten_BeeldcodeTekens);
    }
    return std::nullopt;
}

std::string packageCollectionNumber(std::string_view id)
{
    // For an id like "abcdefgh12345", characters 7 and 8 are "h1", giving "0h1".
    return std::string("0") + id[7] + id[8];
}

std::string printableForMessage(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 upward pass unchanged, so multi-byte characters survive.
        shown += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return shown;
}

} // namespace tolvan
