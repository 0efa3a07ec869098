// The online check and its news: the pop-up or the desktop's notification.

#include "ui/online_wiring.h"

#include "texts/text_codec.h"
#include "online/update_check.h"
#include "platform/desktop_notifications.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/notification_popup.h"
#include "ui/popup_slide.h"

#include <QPushButton>
#include <QStringList>

namespace tolvan {

// The check and the slide are children of this object, which is itself a child of window.
OnlineWiring::OnlineWiring(AppContext &context, const Clock &clock, QPushButton *checkButton, QWidget *window)
    : QObject(window)
    , updateCheck_(new UpdateCheck(context.folder, context.settings, context.loaded, context.texts, clock, this))
    , popupSlide_(new PopupSlide(this))
{
    connect(checkButton, &QPushButton::clicked, updateCheck_, &UpdateCheck::BitBtn2Click);
    // "On-Line check" waits while a check runs, also the automatic one.
    connect(updateCheck_, &UpdateCheck::started, checkButton, [checkButton] { checkButton->setEnabled(false); });
    connect(updateCheck_, &UpdateCheck::finished, checkButton, [checkButton] { checkButton->setEnabled(true); });
    // Messages are parented to window, not to this object.
    connect(updateCheck_, &UpdateCheck::message, this, [window](const QString &text) { showMessage(window, text); });
    connect(updateCheck_, &UpdateCheck::showPopup, this, [this](const PopupContent &content) {
        TForm3 *popup = popupSlide_->popup();
        // Without a pop-up set through useNotificationPopup the news is dropped, even in sessions
        // that would use the desktop notification.
        if (!popup)
            return;
        popup->fill(content); // also where the notification's actions find their links
        // The desktop notification or the sliding pop-up is used, not both, unless the
        // notification service reports failure.
        if (DesktopNotifications::preferred())
            notifyDesktop(content);
        else
            popupSlide_->rise();
    });
}

void OnlineWiring::notifyDesktop(const PopupContent &content)
{
    // Created on first use and then kept, so its two connections are made only once.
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
    // Each announcement that is present adds one line, its two texts joined by a space, and one
    // action labelled with its first text; an absent one adds nothing.
    const auto add = [&](const std::optional<CheckLines> &announcement, const char *key) {
        if (!announcement)
            return;
        lines << displayText(announcement->first) + QLatin1Char(' ') + displayText(announcement->second);
        actions.append({QString::fromLatin1(key), displayText(announcement->first)});
    };
    add(content.version, "version");
    add(content.pictures, "pictures");
    // Content with neither announcement still sends a notification, with an empty body and no
    // actions.
    desktopNotifications_->notify(QStringLiteral("Tolvan"), lines.join(QLatin1Char('\n')), actions,
                                  NotificationTimeoutMs);
}

void OnlineWiring::armAtStartUp()
{
    updateCheck_->armAtStartUp();
}

void OnlineWiring::useNotificationPopup(TForm3 *popup)
{
    // The slide keeps this pop-up, and the constructor's handlers fetch it from there on every
    // check.
    popupSlide_->setPopup(popup);
}

} // namespace tolvan
