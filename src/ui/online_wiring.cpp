// The online check and the notification pop-up: the main window only connects them.

#include "ui/main_window.h"

#include "core/text_codec.h"
#include "online/update_check.h"
#include "platform/desktop_notifications.h"
#include "ui/confirm_dialog.h"
#include "ui/notification_popup.h"
#include "ui/popup_slide.h"
#include "ui/settings_page.h"

#include <QPushButton>
#include <QStringList>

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
        TForm3 *popup = popupSlide_->popup();
        if (!popup)
            return;
        popup->fill(content); // also where the notification's actions find their links
        if (DesktopNotifications::preferred())
            notifyDesktop(content);
        else
            popupSlide_->rise();
    });
}

void TForm1::notifyDesktop(const PopupContent &content)
{
    if (!desktopNotifications_) {
        desktopNotifications_ = new DesktopNotifications(this);
        connect(desktopNotifications_, &DesktopNotifications::actionInvoked, this, [this](const QString &key) {
            if (TForm3 *popup = popupSlide_->popup())
                key == QLatin1String("version") ? popup->Label3Click() : popup->Label6Click();
        });
        // Without a notification service the pop-up is shown, wherever the compositor puts it.
        connect(desktopNotifications_, &DesktopNotifications::failed, popupSlide_, &PopupSlide::rise);
    }
    QStringList lines;
    QList<DesktopNotifications::Action> actions;
    const auto add = [&](const std::optional<CheckLines> &announcement, const char *key) {
        if (!announcement)
            return;
        lines << displayText(announcement->first) + QLatin1Char(' ') + displayText(announcement->second);
        actions.append({QString::fromLatin1(key), displayText(announcement->first)});
    };
    add(content.version, "version");
    add(content.pictures, "pictures");
    desktopNotifications_->notify(QStringLiteral("Tolvan"), lines.join(QLatin1Char('\n')), actions,
                                  NotificationTimeoutMs);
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
