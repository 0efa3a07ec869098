#include "ui/tray_clicks.h"

#include <QApplication>

namespace tolvan {

TrayClicks::TrayClicks(QSystemTrayIcon *icon) : QObject(icon)
{
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &TrayClicks::singleClick);
    connect(icon, &QSystemTrayIcon::activated, this, &TrayClicks::activated);
}

void TrayClicks::activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        pending_.start(QApplication::doubleClickInterval());
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        pending_.stop();
        emit doubleClick();
    }
}

} // namespace tolvan
