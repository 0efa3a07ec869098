/*
 * Formats the build's version numbers and reads a file's modification date through Qt.
 */
#include "core/version.h"

#include "core/date_time.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace tolvan {

std::string GetVersionText(const std::string &format)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format.c_str(), TOLVAN_VERSION_MAJOR, TOLVAN_VERSION_MINOR,
                                     TOLVAN_VERSION_PATCH, TOLVAN_VERSION_TWEAK);
    // snprintf cuts output longer than 63 bytes; a negative or zero length gives an empty text.
    return length > 0 ? std::string(buffer) : std::string();
}

std::optional<std::string> fileDate(const std::string &path)
{
    const QFileInfo info(QString::fromStdString(path));
    // A missing file or an invalid modification time gives no date.
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return formatDate(modified.date());
}

} // namespace tolvan
