/*
 * Keeps numbered sets of bitmap files in one folder, one file per picture, named by kind, set
 * number and 1-based index. write() finds the existing sets through sets() and writes the next
 * number. On success it deletes all but that set and the one just below it. removeAll() and the
 * failure path delete whole sets through removeSet(). The folder's contents are the only state
 * kept between calls.
 */
#include "platform/desktop/monitor_part_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace tolvan {

MonitorPartFiles::MonitorPartFiles(std::string folder, QString kind)
    : folder_(QString::fromStdString(folder))
    , kind_(std::move(kind))
{
}

// Example: kind monitor, set 3, index 0 gives folder_ + Tolvan-monitor-3-1.bmp; folder_ must end
// in '/'.
QString MonitorPartFiles::path(int set, std::size_t index) const
{
    return folder_ + QStringLiteral("Tolvan-%1-%2-%3.bmp").arg(kind_).arg(set).arg(index + 1);
}

std::vector<int> MonitorPartFiles::sets() const
{
    const QRegularExpression name(QStringLiteral("^Tolvan-%1-(\\d{1,9})-\\d{1,4}\\.bmp$")
                                      .arg(QRegularExpression::escape(kind_)));
    std::vector<int> found;
    for (const QString &entry : QDir(folder_).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            found.push_back(match.captured(1).toInt());
    }
    // Each set has one file per picture, so numbers repeat until made unique.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void MonitorPartFiles::removeSet(int set) const
{
    // The dash after the set number keeps set 1 from matching the files of set 12.
    const QString prefix = QStringLiteral("Tolvan-%1-%2-").arg(kind_).arg(set);
    for (const QString &entry : QDir(folder_).entryList({prefix + QStringLiteral("*.bmp")}, QDir::Files))
        QFile::remove(folder_ + entry);
}

void MonitorPartFiles::removeAll() const
{
    for (const int set : sets())
        removeSet(set);
}

std::optional<std::vector<std::string>> MonitorPartFiles::write(const std::vector<QImage> &pictures)
{
    if (pictures.empty() || !QDir().mkpath(folder_))
        return std::nullopt;
    const std::vector<int> existing = sets();
    // Example: sets {3, 4} present gives set 5; an empty folder starts at 1.
    const int set = existing.empty() ? 1 : existing.back() + 1;

    std::vector<std::string> paths;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // QSaveFile writes a temporary file and renames it on commit(), so a half-written bitmap
        // never appears under its name.
        QSaveFile file(path(set, i));
        if (pictures[i].isNull() || !file.open(QIODevice::WriteOnly) || !pictures[i].save(&file, "BMP")
            || !file.commit()) {
            // A null picture or any failed step drops the files of this set already written.
            removeSet(set);
            return std::nullopt;
        }
        paths.push_back(path(set, i).toStdString());
    }
    // Example: existing {3, 4} and new set 5 remove 3 and keep 4.
    for (const int old : existing) {
        if (old < set - 1)
            removeSet(old);
    }
    return paths;
}

} // namespace tolvan
