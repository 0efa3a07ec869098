// Composing and applying the wallpaper.

#include "ui/main_window.h"

#include "collections/missing_images.h"
#include "core/settings_file.h"
#include "core/text_codec.h"
#include "platform/monitors.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "ui/confirm_dialog.h"
#include "ui/change_composition.h"
#include "ui/off_thread_runner.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/change_picture.h"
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

std::optional<Bitmap> TForm1::loadThumbnail(const std::string &imageId)
{
    const auto file = findPictureFile(pictureBasePath(imageId, ctx_.collections, ctx_.images, ctx_.folder.root()));
    if (!file)
        return std::nullopt;
    std::optional<Bitmap> thumbnail;
    changeThread_->run([&] { thumbnail = readThumbnail(*file); });
    return thumbnail;
}

bool TForm1::WisselWall(const std::string &imageId, const std::string &title)
{
    ChangePicture picture;
    bool found = false;
    try {
        found = loadChangePicture(imageId, picture);
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return false;
    }
    if (!found) {
        MarkMissingImages();
        return false;
    }
    return picture.composed ? publishWallpaper(title) : applyWallpaper(imageId, title, *picture.picture);
}

ChangeComposition TForm1::changeComposition(const std::string &imageId) const
{
    ChangeComposition composition;
    CompositionInput &input = composition.input;
    input.monitors = monitorList();
    input.placement = ctx_.settings.placement;
    input.sameOnBothScreens = ctx_.settings.sameOnBothScreens;
    input.calendar = ctx_.settings.calendar;
    input.today = QDate::currentDate();
    input.currentId = imageId;
    // The second picture is searched for on the worker thread: it reads copies of the
    // rotation and the tables, made only when the composition can ask for one.
    if (input.monitors.size() == 2 && !input.sameOnBothScreens) {
        input.rotation = rotationIds(ctx_.StringGrid3);
        composition.collections = ctx_.collections;
        composition.images = ctx_.images;
    }
    composition.root = ctx_.folder.root();
    return composition;
}

bool TForm1::loadChangePicture(const std::string &imageId, ChangePicture &picture)
{
    const auto file = findPictureFile(pictureBasePath(imageId, ctx_.collections, ctx_.images, ctx_.folder.root()));
    if (!file)
        return false;
    const ChangeComposition composition = changeComposition(imageId);
    const PictureLoader loadSecond = composition.secondLoader();
    changeThread_->run(
        [&] { picture = readChangePicture(*file, *compositionBuffers_, composition.input, loadSecond); });
    return true;
}

bool TForm1::applyWallpaper(const std::string &imageId, const std::string &title, const Bitmap &picture)
{
    try {
        const ChangeComposition composition = changeComposition(imageId);
        const PictureLoader loadSecond = composition.secondLoader();
        changeThread_->run(
            [&] { composeWallpaperInto(*compositionBuffers_, composition.input, picture, loadSecond); });
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return false;
    }
    return publishWallpaper(title);
}

bool TForm1::publishWallpaper(const std::string &title)
{
    try {
        const std::string wallpaper = ctx_.folder.path(FileName::Wallpaper);
        // The worker must not read the screens: it is told them.
        const std::vector<MonitorOutput> monitors = monitorOutputs();
        changeThread_->run([&] {
            const Bitmap &canvas = compositionBuffers_->canvas;
            // The root window's copy goes to the X server while the file is written; the new
            // file is whole before the desktop shows it, and the wait for the disk comes after.
            wallpaperSetter_->SetWallpaperExt(wallpaper, 0, 0, 0,
                                              {canvas.data(), canvas.width(), canvas.height(), monitors},
                                              [&] { writeBitmapFile(canvas, wallpaper, BitmapFlush::Later); });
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
