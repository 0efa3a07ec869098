// Composing and applying the wallpaper.

#include "ui/main_window.h"

#include "collections/missing_images.h"
#include "core/settings_file.h"
#include "core/text_codec.h"
#include "platform/monitors.h"
#include "platform/set_wallpaper_ext.h"
#include "ui/confirm_dialog.h"
#include "ui/off_thread_runner.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_file.h"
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
    const auto file = findPictureFile(pictureBasePath(imageId, ctx_.collections, ctx_.images, ctx_.folder.root()));
    if (!file)
        return std::nullopt;
    std::optional<Bitmap> picture;
    changeThread_->run([&] { picture = decodePictureFile(*file); });
    return picture;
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
        // The second picture is searched for on the worker thread: it reads copies of the
        // tables, made only when the composition can ask for one.
        const bool secondPossible = input.monitors.size() == 2 && !input.sameOnBothScreens;
        const Table collections = secondPossible ? ctx_.collections : Table(0);
        const Table images = secondPossible ? ctx_.images : Table(0);
        const std::string root = ctx_.folder.root();
        // A second picture that is missing or cannot be read is skipped like one that does not fit.
        const PictureLoader loadSecond = [&](const std::string &id) -> std::optional<Bitmap> {
            try {
                return loadPictureOfId(id, collections, images, root);
            } catch (const std::exception &) {
                return std::nullopt;
            }
        };
        const std::string wallpaper = ctx_.folder.path(FileName::Wallpaper);
        changeThread_->run([&] {
            CompositionBuffers &buffers = *compositionBuffers_;
            composeWallpaperInto(buffers, input, picture, loadSecond);
            const Bitmap &canvas = buffers.canvas;
            // The new file is whole before the desktop is told; the wait for the disk comes after.
            writeBitmapFile(canvas, wallpaper, BitmapFlush::Later);
            wallpaperSetter_->SetWallpaperExt(wallpaper, 0, 0, 0, {canvas.data(), canvas.width(), canvas.height()});
            flushBitmapFile(wallpaper);
        });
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
