// The window's side of a wallpaper change: it starts it and passes on what the change reports.

#include "ui/main_window.h"

#include "change/wallpaper_change.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/confirm_dialog.h"

namespace tolvan {

void TForm1::Button1Click()
{
    change_->changeToNext();
}

bool TForm1::WisselWall(const std::string &imageId, const std::string &title)
{
    return change_->WisselWall(imageId, title);
}

void TForm1::showPreview(const Bitmap &thumbnail)
{
    collections_->showPreview(thumbnail);
}

void TForm1::showPictureInfo(const std::string &imageId)
{
    collections_->Thumbinfo(imageId);
}

void TForm1::picturesMissing()
{
    collections_->MarkMissingImages();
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
    timers_->RadioButton6Click();
    // Whatever made the change (timer, hot key, tray, import, --change), the picture on the
    // screen is announced: the save follows within seconds, as after a click.
    ctx_.changed(DataPart::CurrentPicture);
}

} // namespace tolvan
