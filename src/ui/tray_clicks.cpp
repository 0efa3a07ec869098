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
    if (reason == QSystemTrayIcon::Trigger && pending_.isActive()) {
        // A StatusNotifierItem host reports each click as an activation of its own: the
        // second one within the desktop's double-click interval makes it a double click.
        pending_.stop();
        emit doubleClick();
    } else if (reason == QSystemTrayIcon::Trigger) {
        pending_.start(QApplication::doubleClickInterval());
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        pending_.stop();
        emit doubleClick();
    }
}

} // namespace tolvan
