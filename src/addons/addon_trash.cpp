/*
 * Makes sure the trash folder and its files and info subfolders exist before moving a path there.
 */
#include "addons/addon_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tolvan {

bool moveFolderToTrash(const std::string &path)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    for (const QString &folder : {trash, trash + "/files", trash + "/info"}) {
        QDir().mkpath(folder);
        // A plain file standing at one of these names also fails this check, so nothing is moved.
        if (!QFileInfo(folder).isDir())
            return false;
    }
    return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
}

} // namespace tolvan
