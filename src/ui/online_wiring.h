#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace tolvan {

class AppContext;
class Clock;
class DesktopNotifications;
class PopupSlide;
class TForm3;
class UpdateCheck;
struct PopupContent;

// The online check with its button ("On-Line check", which waits while a check runs) and
// its news: the sliding pop-up, or the desktop's notification service where it is the
// better way (Wayland sessions).
class OnlineWiring : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the messages.
    OnlineWiring(AppContext &context, const Clock &clock, QPushButton *checkButton, QWidget *window);

    // The notification pop-up that the check fills and slides.
    void useNotificationPopup(TForm3 *popup);
    // End of start-up: the check 20 seconds from now when it is due.
    void armAtStartUp();

private:
    void notifyDesktop(const PopupContent &content);
    static constexpr int NotificationTimeoutMs = 10000; // as long as the pop-up stays up

    UpdateCheck *updateCheck_;           // BitBtn2Click and Timer3
    PopupSlide *popupSlide_;             // Timer4 and PopupDirection
    DesktopNotifications *desktopNotifications_ = nullptr;
};

} // namespace tolvan
