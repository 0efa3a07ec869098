/*
 * Counts nested Commands and collects changed parts in pending_; dataChanged is emitted once, when
 * the outermost Command ends, or at once outside any command. rememberShownPicture records the
 * shown picture's place and id.
 */
#include "ui/app_context.h"

namespace tolvan {

AppContext::Command::Command(AppContext &data) : data_(data)
{
    ++data_.commands_;
}

AppContext::Command::~Command()
{
    if (--data_.commands_ == 0)
        data_.announce();
}

void AppContext::changed(DataParts parts)
{
    pending_ |= parts;
    if (commands_ == 0)
        announce();
}

void AppContext::announce()
{
    if (!pending_)
        return;
    const DataParts parts = pending_;
    pending_ = {};
    emit dataChanged(parts);
}

void AppContext::rememberShownPicture(const std::string &imageId)
{
    for (int row = 0; row < StringGrid3.pictureCount(); ++row) {
        if (StringGrid3.id(row) == imageId) {
            settings.Edit1 = std::to_string(row);
            break;
        }
    }
    settings.Edit5 = imageId;
    changed(DataPart::CurrentPicture);
}

} // namespace tolvan
