#include "ui/change_report_view.h"

#include "ui/app_context.h"
#include "ui/change_timers.h"
#include "ui/collections_controller.h"
#include "ui/confirm_dialog.h"
#include "ui/tray_icon_controller.h"

#include <QWidget>

namespace tolvan {

ChangeReportView::ChangeReportView(AppContext &context, QWidget *window) : ctx_(context), window_(window) {}

void ChangeReportView::showOn(CollectionsController &collections, ChangeTimers &timers, TrayIconController &tray)
{
    collections_ = &collections;
    timers_ = &timers;
    tray_ = &tray;
}

void ChangeReportView::showPreview(const Bitmap &thumbnail)
{
    collections_->showPreview(thumbnail);
}

void ChangeReportView::showPictureInfo(const std::string &imageId)
{
    collections_->Thumbinfo(imageId);
}

void ChangeReportView::picturesMissing()
{
    collections_->MarkMissingImages();
}

void ChangeReportView::message(const Message &text)
{
    showMessage(window_, ctx_.texts.render(text));
}

void ChangeReportView::wallpaperShown(const std::string &title)
{
    tray_->setTrayHint(title);
    window_->update();
}

void ChangeReportView::changeMade()
{
    timers_->RadioButton6Click();
    // Whatever made the change (timer, hot key, tray, import, --change), the picture on the
    // screen is announced: the save follows within seconds, as after a click.
    ctx_.changed(DataPart::CurrentPicture);
}

} // namespace tolvan
