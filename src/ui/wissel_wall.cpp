// Composing and applying the wallpaper.

#include "ui/main_window.h"

#include "collections/missing_images.h"
#include "core/settings_file.h"
#include "core/text_codec.h"
#include "platform/monitors.h"
#include "platform/set_wallpaper_ext.h"
#include "ui/confirm_dialog.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_source.h"

#include <QDate>

namespace tolvan {

namespace {

std::vector<Size> monitorList()
{
    std::vector<Size> monitors;
    for (const QSize &size : monitorSizes())
        monitors.push_back(Size{size.width(), size.height()});
    return monitors;
}

std::vector<std::string> rotationIds(const RotationList &rotation)
{
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(rotation.pictureCount()));
    for (int row = 0; row < rotation.pictureCount(); ++row)
        ids.push_back(rotation.id(row));
    return ids;
}

} // namespace

std::optional<Bitmap> TForm1::loadPicture(const std::string &imageId)
{
    return loadPictureOfId(imageId, ctx_.collections, ctx_.images, ctx_.folder.root());
}

bool TForm1::WisselWall(const std::string &imageId, const std::string &title)
{
    std::optional<Bitmap> picture;
    try {
        picture = loadPicture(imageId);
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return false;
    }
    if (!picture) {
        MarkMissingImages();
        return false;
    }
    return applyWallpaper(imageId, title, *picture);
}

bool TForm1::applyWallpaper(const std::string &imageId, const std::string &title, const Bitmap &picture)
{
    try {
        CompositionInput input;
        input.monitors = monitorList();
        input.placement = ctx_.settings.placement;
        input.sameOnBothScreens = ctx_.settings.sameOnBothScreens;
        input.calendar = ctx_.settings.calendar;
        input.today = QDate::currentDate();
        input.rotation = rotationIds(ctx_.StringGrid3);
        input.currentId = imageId;
        // A second picture that is missing or cannot be read is skipped like one that does not fit.
        const PictureLoader loadSecond = [this](const std::string &id) -> std::optional<Bitmap> {
            try {
                return loadPicture(id);
            } catch (const std::exception &) {
                return std::nullopt;
            }
        };
        const Bitmap canvas = composeWallpaper(input, picture, loadSecond);

        const std::string wallpaper = ctx_.folder.path(FileName::Wallpaper);
        writeBitmapFile(canvas, wallpaper);
        wallpaperSetter_->SetWallpaperExt(wallpaper, 0, 0, 0, {canvas.data(), canvas.width(), canvas.height()});
        writeSettingsNow(ctx_.folder.path(FileName::Config),
                         {{Setting::ImageId, ctx_.settings.Edit5}, {Setting::Image, ctx_.settings.Edit1}});
        setTrayHint(title);
        update();
        return true;
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return false;
    }
}

void TForm1::MarkMissingImages()
{
    markMissingImageStates(ctx_.folder, ctx_.collections, ctx_.images);
    Grid2refresh();
    Telling();
}

} // namespace tolvan
