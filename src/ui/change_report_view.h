#pragma once

#include "change/change_report.h"

class QWidget;

namespace tolvan {

class AppContext;
class ChangeTimers;
class CollectionsController;
class TrayIconController;

// Shows what a wallpaper change reports: the preview and the picture's data on the
// "Collecties" page, the title in the tray's tooltip, errors in a message; a change made
// restarts the countdown and announces the picture now on the screen.
class ChangeReportView : public ChangeReport {
public:
    // `window` is the parent of the messages, repainted when a wallpaper is shown.
    ChangeReportView(AppContext &context, QWidget *window);

    // Where the reports are shown: the parts are made after the change that reports to them,
    // and before any change runs.
    void showOn(CollectionsController &collections, ChangeTimers &timers, TrayIconController &tray);

    void showPreview(const Bitmap &thumbnail) override;
    void showPictureInfo(const std::string &imageId) override;
    void picturesMissing() override;
    void message(const Message &text) override;
    void wallpaperShown(const std::string &title) override;
    void changeMade() override;

private:
    AppContext &ctx_;
    QWidget *window_;
    CollectionsController *collections_ = nullptr;
    ChangeTimers *timers_ = nullptr;
    TrayIconController *tray_ = nullptr;
};

} // namespace tolvan
