#include "core/placement_preview.h"

#include "core/file_lookup.h"

#include <QString>

namespace tolvan {

std::string monitorRatioText(int width, int height)
{
    if (height == 0)
        return {};
    const double ratio = static_cast<double>(width) / static_cast<double>(height);
    return QString::number(ratio, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
}

std::optional<std::string> placementPreviewFile(int width, int height, Placement placement)
{
    const std::string ratio = monitorRatioText(width, height);
    int screenClass = 0;
    if (ratio == "1,25")
        screenClass = 1;
    else if (ratio == "1,33333333333333")
        screenClass = 2;
    else if (ratio == "1,6")
        screenClass = 3;
    else
        return std::nullopt;
    return "graph/monitor" + std::to_string(screenClass) + "-" + std::to_string(static_cast<int>(placement)) + ".bmp";
}

std::optional<std::string> placementPreviewPath(const std::string &programFolder, int width, int height,
                                                Placement placement)
{
    const auto file = placementPreviewFile(width, height, placement);
    if (!file)
        return std::nullopt;
    const std::string wanted = programFolder + *file;
    return findFileIgnoringCase(wanted).value_or(wanted);
}

} // namespace tolvan
