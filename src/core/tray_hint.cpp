/*
 * Joins the version, the maker name read as Latin-1, a line feed and the title into the tray
 * tooltip.
 */
#include "core/tray_hint.h"

#include "core/maker.h"
#include "texts/text_codec.h"

namespace tolvan {

QString trayHintText(const std::string &version, const std::string &title)
{
    return QStringLiteral("Tolvan ") + displayText(version) + QString::fromLatin1(kMakerName) + QChar(10) +
           displayText(title);
}

} // namespace tolvan
