/*
 * Builds the shared-mime-info text and the desktop entry that tie "*.tvp" files to the importer,
 * after checking the importer's path.
 */
#include "packages/association_files.h"

#include "texts/text_codec.h"

namespace tolvan {

std::string packageMimeInfoText()
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"")
        + PackageAssociation::MimeType
        + "\">\n"
          "    <glob pattern=\"*.tvp\"/>\n"
          "  </mime-type>\n"
          "</mime-info>\n";
}

std::string desktopExecArgument(std::string_view argument)
{
    std::string quoted = "\"";
    // First the Exec quoting: "/a$b%c" becomes "/a\$b%%c" inside double quotes.
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    quoted += '"';

    // Then the string-value escape doubles each backslash, so that example ends as "/a\\$b%%c" in
    // quotes.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::optional<Message> importerPathProblem(std::string_view importerPath)
{
    // An empty or relative path gives a message that shows the path.
    if (importerPath.empty() || importerPath.front() != '/')
        return Message(Text::Pakketten_ImporterPadNietVolledig, {Message::plain(displayText(importerPath))});
    for (const char c : importerPath) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab and newline count as control characters here; bytes from 0x80 up pass, so UTF-8
        // paths are accepted.
        if (byte < 0x20 || byte == 0x7f)
            return Message(Text::Pakketten_ImporterPadStuurteken);
    }
    return std::nullopt;
}

std::string importerDesktopEntryText(std::string_view importerPath)
{
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Tolvan importer\n"
                       "Exec=")
        + desktopExecArgument(importerPath)
        + " %f\n"
          "MimeType="
        + PackageAssociation::MimeType
        + ";\n"
          "NoDisplay=true\n"
          "Terminal=false\n";
}

} // namespace tolvan
