// The window's side of a wallpaper change: it starts it and shows what the change reports.

#include "ui/main_window.h"

#include "change/off_thread_runner.h"
#include "change/wallpaper_change.h"
#include "collections/missing_images.h"
#include "ui/bitmap_pixmap.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "wallpaper/change_picture.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_file.h"

namespace tolvan {

std::optional<Bitmap> TForm1::loadThumbnail(const std::string &imageId)
{
    const auto file = findPictureFile(pictureBasePath(imageId, ctx_.collections, ctx_.images, ctx_.folder.root()));
    if (!file)
        return std::nullopt;
    std::optional<Bitmap> thumbnail;
    change_->worker().run([&] { thumbnail = readThumbnail(*file); });
    return thumbnail;
}

bool TForm1::WisselWall(const std::string &imageId, const std::string &title)
{
    return change_->WisselWall(imageId, title);
}

void TForm1::showPreview(const Bitmap &thumbnail)
{
    TabSheet1->showPreview(toPixmap(thumbnail));
}

void TForm1::showPictureInfo(const std::string &imageId)
{
    Thumbinfo(imageId);
}

void TForm1::picturesMissing()
{
    MarkMissingImages();
}

void TForm1::message(const QString &text)
{
    showMessage(this, text);
}

void TForm1::wallpaperShown(const std::string &title)
{
    setTrayHint(title);
    update();
}

void TForm1::changeMade()
{
    RadioButton6Click();
    emit wallpaperChanged();
}

void TForm1::MarkMissingImages()
{
    markMissingImageStates(ctx_.folder, ctx_.collections, ctx_.images);
    Grid2refresh();
    Telling();
}

} // namespace tolvan
