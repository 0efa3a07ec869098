// The online check and the notification pop-up: the main window only connects them.

#include "ui/main_window.h"

#include "online/update_check.h"
#include "ui/confirm_dialog.h"
#include "ui/notification_popup.h"
#include "ui/popup_slide.h"
#include "ui/settings_page.h"

#include <QPushButton>

namespace tolvan {

void TForm1::buildOnlineCheck()
{
    updateCheck_ = new UpdateCheck(ctx_.folder, ctx_.settings, ctx_.texts, clock_, this);
    popupSlide_ = new PopupSlide(this);
    connect(TabSheet2->BitBtn2, &QPushButton::clicked, updateCheck_, &UpdateCheck::BitBtn2Click);
    // "On-Line check" waits while a check runs, also the automatic one.
    connect(updateCheck_, &UpdateCheck::started, TabSheet2->BitBtn2, [this] { TabSheet2->BitBtn2->setEnabled(false); });
    connect(updateCheck_, &UpdateCheck::finished, TabSheet2->BitBtn2, [this] { TabSheet2->BitBtn2->setEnabled(true); });
    connect(updateCheck_, &UpdateCheck::message, this, [this](const QString &text) { showMessage(this, text); });
    connect(updateCheck_, &UpdateCheck::showPopup, this, [this](const PopupContent &content) {
        if (TForm3 *popup = popupSlide_->popup()) {
            popup->fill(content);
            popupSlide_->rise();
        }
    });
}

void TForm1::armOnlineCheck()
{
    updateCheck_->armAtStartUp();
}

void TForm1::useNotificationPopup(TForm3 *popup)
{
    popupSlide_->setPopup(popup);
}

} // namespace tolvan
