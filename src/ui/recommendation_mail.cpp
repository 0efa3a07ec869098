/*
 * Builds the recommendation mail as the subject and body pairs of a MailRequest. The body's
 * language is chosen by exact comparison, so only "Nederlands" gives Dutch, and any other name, an
 * empty one included, gives English.
 */
#include "ui/recommendation_mail.h"

namespace tolvan {

MailRequest recommendationMail(const std::string &language, const std::string &versionText,
                               const std::string &makerSite)
{
    std::string body;
    if (language == "Nederlands") {
        // Paragraphs are separated by CRLF pairs, and makerSite is joined straight before
        // "tolvan/", so a site ending in "/" gives ".../tolvan/".
        body = "Tolvan\r\n\r\n"
               "Bent u het ook zat om steeds naar dezelfde saaie achtergrond op uw bureaublad te kijken?\r\n\r\n"
               "Tolvan is een achtergrondbeheerder die afbeeldingen laadt en er collecties van maakt. "
               "Het werkt met veel soorten afbeeldingen en ondersteunt twee of meer beeldschermen.\r\n\r\n"
               + makerSite + "tolvan/\r\n\r\n"
               "Tolvan is er in het Nederlands, Engels en Spaans en, het mooiste van alles, het is gratis!";
    } else {
        // The English link points to index.php with lang=en rather than to the bare folder.
        body = "Tolvan\r\n\r\n"
               "Are you tired of looking at the same old, boring desktop background?\r\n\r\n"
               "Tolvan is a wallpaper manager that downloads pictures and builds collections of them. "
               "It works with many image formats and supports two or more monitors.\r\n\r\n"
               + makerSite + "tolvan/index.php?lang=en\r\n\r\n"
               "Tolvan is available in Dutch, English and Spanish and, best of all, it is free of charge!";
    }
    // The caption "Tolvan " keeps its blank, and one more stands before the version.
    return MailRequest{{"subject", "Tolvan  " + versionText}, {"body", body}};
}

} // namespace tolvan
