#pragma once

#include "unit/temp_folder.h"

#include <QImage>

#include <filesystem>

// The two icons the online check puts on its pop-up, as "graph/download.png" and
// "graph/Dog32.png" of a program folder.
inline bool writePopupIcons(const TempFolder &folder)
{
    std::filesystem::create_directory(folder.file("graph"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::darkGreen);
    return icon.save(QString::fromStdString(folder.file("graph/download.png")), "PNG")
           && icon.save(QString::fromStdString(folder.file("graph/Dog32.png")), "PNG");
}
